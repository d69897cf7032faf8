#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeCast.h"
#include "engine/core/World.h"

namespace {

// A small class tree with a base that does not start its objects (Padded puts Base behind
// other data), an interface reached only across the tree, and many leaf types so the kept
// answers of one target type are replaced.
struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Mid : Base {
    int mid = 2;
};
struct Leaf : Mid {
    int leaf = 3;
};
struct Other : Base {};
struct Iface {
    virtual ~Iface() = default;
    int iface = 4;
};
struct Mixed : Base, Iface {
    double mixed = 5;
};
struct Front {
    virtual ~Front() = default;
    char bytes[40] = {};
};
struct Padded : Front, Mid, Iface {};
template <int N>
struct Many : Mid {
    int many = N;
};

template <int... N>
void AddMany(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

std::vector<std::unique_ptr<Base>> Objects() {
    std::vector<std::unique_ptr<Base>> out;
    out.push_back(std::make_unique<Base>());
    out.push_back(std::make_unique<Mid>());
    out.push_back(std::make_unique<Leaf>());
    out.push_back(std::make_unique<Other>());
    out.push_back(std::make_unique<Mixed>());
    out.push_back(std::make_unique<Padded>());
    AddMany(out, std::make_integer_sequence<int, 24>());
    return out;
}

// Every object cast to every target gives what the standard cast gives, the first time (the
// answer worked out) and the later times (the answer kept, or replaced by another type's).
TEST(TypeCast, AnswersAsTheStandardCast) {
    auto objects = Objects();
    for (int round = 0; round < 3; ++round) {
        for (auto& o : objects) {
            Base* b = o.get();
            SCOPED_TRACE(std::string(typeid(*b).name()) + " round " + std::to_string(round));
            EXPECT_EQ(engine::TypeCast<Mid>(b), dynamic_cast<Mid*>(b));
            EXPECT_EQ(engine::TypeCast<Leaf>(b), dynamic_cast<Leaf*>(b));
            EXPECT_EQ(engine::TypeCast<Other>(b), dynamic_cast<Other*>(b));
            EXPECT_EQ(engine::TypeCast<Iface>(b), dynamic_cast<Iface*>(b));
            EXPECT_EQ(engine::TypeCast<Padded>(b), dynamic_cast<Padded*>(b));
            EXPECT_EQ(engine::TypeCast<Base>(b), b);
            const Base* c = b;
            EXPECT_EQ(engine::TypeCast<const Mid>(c), dynamic_cast<const Mid*>(c));
        }
    }
    EXPECT_EQ(engine::TypeCast<Mid>(static_cast<Base*>(nullptr)), nullptr);
}

// A cast from the interface back into the tree moves the pointer the other way.
TEST(TypeCast, FromABaseInsideTheObject) {
    Padded p;
    Mixed m;
    Iface* fromPadded = &p;
    Iface* fromMixed = &m;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(engine::TypeCast<Padded>(fromPadded), &p);
        EXPECT_EQ(engine::TypeCast<Mid>(fromPadded), static_cast<Mid*>(&p));
        EXPECT_EQ(engine::TypeCast<Mixed>(fromMixed), &m);
        EXPECT_EQ(engine::TypeCast<Mid>(fromMixed), nullptr);
    }
}

// Components found by type, including through an interface that is not a component.
struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};
class CastProbe : public engine::Behaviour {
    ENGINE_COMPONENT(CastProbe)
};
class ClickProbe : public engine::Behaviour, public Clickable {
    ENGINE_COMPONENT(ClickProbe)
public:
    int Clicks() const override { return 7; }
};

TEST(TypeCast, ComponentsAreFoundByTypeAndInterface) {
    engine::World world;
    auto* a = world.CreateGameObject("a");
    auto* probe = a->AddComponent<CastProbe>();
    auto* click = a->AddComponent<ClickProbe>();
    auto* b = world.CreateGameObject("b", a->transform());
    auto* click2 = b->AddComponent<ClickProbe>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a->GetComponent<CastProbe>(), probe);
        EXPECT_EQ(a->GetComponent<ClickProbe>(), click);
        EXPECT_EQ(a->GetComponent<Clickable>(), static_cast<Clickable*>(click));
        EXPECT_EQ(a->GetComponent<engine::Behaviour>(), static_cast<engine::Behaviour*>(probe));
        EXPECT_EQ(b->GetComponent<CastProbe>(), nullptr);
        ASSERT_NE(b->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(b->GetComponent<Clickable>()->Clicks(), 7);
        EXPECT_EQ(a->GetComponentsInChildren<Clickable>(),
                  (std::vector<Clickable*>{static_cast<Clickable*>(click), static_cast<Clickable*>(click2)}));
    }
}

}  // namespace
