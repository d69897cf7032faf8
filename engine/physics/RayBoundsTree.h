#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ShapeRay.h"

namespace engine {

// A compact bounding-volume tree over body bounds, laid out in one array so a ray touches few
// cache lines. Each entry carries what its owner asks back for (a body). The static bodies' tree
// is built rarely; the moving bodies' tree is fitted again round the bodies that moved and built
// afresh now and then.
class RayBoundsTree {
public:
    struct Node {
        float mn[3], mx[3];
        int first = 0;  // leaf: first entry; inner: index of the right child (the left one follows)
        int count = 0;  // entries in a leaf, 0 for an inner node
    };
    struct Entry {
        float mn[3], mx[3];
        void* item;
    };

    // The static tree is built rarely and walked by every ray: worth the surface-area split.
    // A median split is cheaper to make.
    bool surfaceAreaSplit = true;

    void Build(std::vector<Entry> in);
    // Fits every box round what it holds again after some entries changed their bounds. Nodes
    // are stored parent first, so one backward pass sees children before their parents.
    void Refit();
    int RefitsSinceBuild() const { return refits_; }

    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Where the ray (origin `o`, inverse direction `inv`) enters the box before `limit`, or -1.
    static float Enter(const float* mn, const float* mx, const glm::vec3& o, const glm::vec3& inv, float limit) {
        const ShapeRay::Slabs s = ShapeRay::Through(mn, mx, o, inv);
        const float t0 = std::max(s.enter, 0.f);
        const float t1 = std::min(s.leave, limit);
        return t0 <= t1 ? t0 : -1.f;
    }

    // Visits the items of the leaves the ray enters, nearest first; `limit` may shrink while
    // walking (the best hit so far).
    template <class Visit>
    void Walk(const glm::vec3& o, const glm::vec3& inv, float& limit, Visit&& visit) const {
        if (nodes_.empty()) return;
        auto enter = [&](const Node& n) { return Enter(n.mn, n.mx, o, inv, limit); };
        std::pair<int, float> stack[128];
        int top = 0;
        float t = enter(nodes_[0]);
        if (t >= 0.f) stack[top++] = {0, t};
        while (top > 0) {
            auto [ni, tn] = stack[--top];
            if (tn > limit) continue;
            const Node& n = nodes_[ni];
            if (n.count > 0) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const Entry& e = entries_[i];
                    if (Enter(e.mn, e.mx, o, inv, limit) >= 0.f) visit(e.item);
                }
                continue;
            }
            int a = ni + 1, b = n.first;
            float ta = enter(nodes_[a]), tb = enter(nodes_[b]);
            if (ta >= 0.f && tb >= 0.f && tb < ta) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            if (top + 2 > 128) continue;  // deeper than any balanced tree of bodies gets
            if (tb >= 0.f) stack[top++] = {b, tb};
            if (ta >= 0.f) stack[top++] = {a, ta};
        }
    }

private:
    int BuildRange(int begin, int end);

    std::vector<Node> nodes_;
    std::vector<Entry> entries_;
    int refits_ = 0;
};

}  // namespace engine
