#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = std::uint64_t;

namespace detail {
inline EventToken NextEventToken() {
    static EventToken next = 1;
    return next++;
}
}  // namespace detail

// A multicast callback. A handler subscribed with an owner ends when the owner is destroyed, so
// no handler outlives its object. Raising is safe while handlers subscribe or unsubscribe: a
// handler added during a raise is first called on the next raise, one removed is not called again.
// Copying an event gives an empty event (a copied component does not inherit listeners).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    EventToken Subscribe(const Object* owner, Handler handler) { return Add(std::move(handler), owner); }

    void Unsubscribe(EventToken token) {
        for (auto& e : entries_)
            if (e->token == token) e->active = false;
        Compact();
    }
    void UnsubscribeAll(const Object* owner) {
        for (auto& e : entries_)
            if (e->owner && e->ownerPtr == owner) e->active = false;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e->active = false;
        entries_.clear();
    }

    void Invoke(Args... args) const {
        // The handlers are called from a copy of the list taken first (so the list may change
        // and the event may even go while they run); a short list is copied on the stack.
        const std::size_t n = entries_.size();
        if (n == 0) return;
        if (n <= kCopiedOnStack) {
            std::shared_ptr<Entry> snapshot[kCopiedOnStack];
            std::copy(entries_.begin(), entries_.end(), snapshot);
            for (std::size_t i = 0; i < n; ++i) Call(*snapshot[i], args...);
            return;
        }
        auto snapshot = entries_;
        for (auto& e : snapshot) Call(*e, args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Live handlers (an owned handler whose owner is gone does not count).
    int Count() const {
        int n = 0;
        for (auto& e : entries_)
            if (e->active && (!e->owner || e->owner->alive)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        std::shared_ptr<Lifetime> owner;
        const Object* ownerPtr;
        bool active = true;
    };
    static constexpr std::size_t kCopiedOnStack = 8;
    static void Call(Entry& e, Args... args) {
        if (!e.active) return;
        if (e.owner && !e.owner->alive) {
            e.active = false;
            return;
        }
        e.handler(args...);
    }

    EventToken Add(Handler handler, const Object* owner) {
        auto e = std::make_shared<Entry>();
        e->token = detail::NextEventToken();
        e->handler = std::move(handler);
        e->ownerPtr = owner;
        if (owner) e->owner = owner->GetLifetime();
        // Handlers of destroyed owners are dropped once the list has doubled since it was last
        // closed up, so many subscriptions in a row stay linear.
        if (entries_.size() >= compactAt_) Compact();
        entries_.push_back(e);
        return e->token;
    }
    void Compact() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
            return !e->active || (e->owner && !e->owner->alive);
        });
        compactAt_ = std::max<std::size_t>(8, entries_.size() * 2);
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::size_t compactAt_ = 8;
};

}  // namespace engine
