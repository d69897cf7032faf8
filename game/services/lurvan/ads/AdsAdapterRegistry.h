#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/services/lurvan/ads/IAdsNetwork.h"

namespace lurvan {

// Every ad adapter class of the app, by its full name (namespace included), with a factory.
// Adapter classes register themselves from their own source file.
class AdsAdapterRegistry {
public:
    struct Entry {
        std::string ClassName;
        std::type_index Type;
        std::function<std::shared_ptr<IAdsNetwork>()> Create;
    };

    template <class T>
    static void Register(std::string className) {
        Add(Entry{std::move(className), std::type_index(typeid(T)), [] { return std::shared_ptr<IAdsNetwork>(std::make_shared<T>()); }});
    }
    static const std::vector<Entry>& Entries();
    // The registered full name of an adapter's class; empty for an unregistered class.
    static std::string NameOf(std::type_index type);
    static std::optional<std::type_index> TypeOf(std::string_view className);

    // Static registration helper: `static AdsAdapterRegistry::Registrar<MyAdapter> r("ns::MyAdapter");`
    template <class T>
    struct Registrar {
        explicit Registrar(const char* className) { Register<T>(className); }
    };

private:
    static void Add(Entry entry);
};

}  // namespace lurvan
