// Feeds arbitrary bytes to the scene loader: it must report errors, never crash or leak objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace {
// Gives the loader a component to fill: its fields mix numbers, text, a list of vectors,
// references to an object and to its own type, and an event. Ping does nothing, but it is
// registered as a method that an event can name. An input that loads as a scene is then run for
// one step.
struct FuzzTarget : engine::Behaviour {
    ENGINE_COMPONENT(FuzzTarget)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    std::vector<glm::vec3> points;
    engine::Ref<engine::GameObject> other;
    engine::Ref<FuzzTarget> peer;
    engine::SceneEvent onDone;
    void Ping() {}
    static void Reflect(engine::TypeBuilder<FuzzTarget>& t) {
        t.Field("count", &FuzzTarget::count)
            .Field("speed", &FuzzTarget::speed)
            .Field("label", &FuzzTarget::label)
            .Field("points", &FuzzTarget::points)
            .Field("other", &FuzzTarget::other)
            .Field("peer", &FuzzTarget::peer)
            .Field("onDone", &FuzzTarget::onDone);
        t.Method("Ping", &FuzzTarget::Ping);
    }
};
ENGINE_REGISTER_COMPONENT(FuzzTarget);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    // A new world for each input keeps objects left by one scene from changing the result of the
    // next.
    engine::World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto r = engine::SceneLoader::LoadText(world, text, "fuzz.scene.json");
    // A failed load ends here; only a complete scene is stepped.
    if (r.ok) world.Step(0.02f);
    return 0;
}
