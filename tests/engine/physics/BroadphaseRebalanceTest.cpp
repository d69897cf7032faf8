#include "engine/physics/BroadphaseRebalance.h"

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Every allocation and free Bullet makes while a recording is on, by the order the blocks were
// made in: two runs that make and free the same blocks in the same order get the same
// addresses from the same heap, which Bullet's later incremental passes compare.
struct Recording {
    std::map<void*, int> ids;  // live blocks and the order they were made in
    std::vector<std::string> events;
    int made = 0;
};
Recording* g_recording = nullptr;

void* RecordedAlloc(size_t size) {
    void* p = std::malloc(size);
    if (g_recording) {
        g_recording->ids[p] = g_recording->made++;
        g_recording->events.push_back("make " + std::to_string(size));
    }
    return p;
}
void RecordedFree(void* p) {
    if (g_recording && p) {
        auto it = g_recording->ids.find(p);
        g_recording->events.push_back("free " + (it == g_recording->ids.end() ? std::string("?") : std::to_string(it->second)));
        if (it != g_recording->ids.end()) g_recording->ids.erase(it);
    }
    std::free(p);
}

// Which block a node lives in: Bullet's aligned blocks keep the address they were cut from just
// before the node.
int BlockOf(const Recording& r, const btDbvtNode* node) {
    void* real = reinterpret_cast<void* const*>(node)[-1];
    auto it = r.ids.find(real);
    return it == r.ids.end() ? -1 : it->second;
}

// The tree written out: every node's block, leaf number and bounds to the bit, children in
// their order; and that each child's parent is the node above it.
void Describe(const Recording& r, const btDbvtNode* node, const btDbvtNode* parent, std::string& out) {
    auto bits = [](btScalar v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return std::to_string(u);
    };
    if (node->parent != parent) out += "!parent ";
    out += "[" + std::to_string(BlockOf(r, node));
    for (int k = 0; k < 3; ++k) out += " " + bits(node->volume.Mins()[k]) + " " + bits(node->volume.Maxs()[k]);
    if (node->isleaf()) {
        out += " leaf " + std::to_string(reinterpret_cast<std::intptr_t>(node->data)) + "]";
        return;
    }
    Describe(r, node->childs[0], node, out);
    Describe(r, node->childs[1], node, out);
    out += "]";
}

struct Rebuilt {
    std::string tree;
    std::vector<std::string> events;  // during the rebalance only
};

// Builds a tree from the boxes (in their order, with the changes after), rebalances it and
// describes it, all under one recording.
Rebuilt Rebalanced(const std::vector<btDbvtVolume>& boxes, const std::function<void(btDbvt&, std::vector<btDbvtNode*>&)>& after,
               bool bullets) {
    Recording r;
    g_recording = &r;
    btAlignedAllocSetCustom(RecordedAlloc, RecordedFree);
    Rebuilt run;
    {
        btDbvt tree;
        std::vector<btDbvtNode*> leaves;
        for (size_t i = 0; i < boxes.size(); ++i)
            leaves.push_back(tree.insert(boxes[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i + 1))));
        if (after) after(tree, leaves);
        const size_t from = r.events.size();
        if (bullets) tree.optimizeTopDown(engine::BroadphaseRebalance::kBottomUpLeaves);
        else engine::BroadphaseRebalance::TopDown(tree);
        run.events.assign(r.events.begin() + static_cast<std::ptrdiff_t>(from), r.events.end());
        if (tree.m_root) Describe(r, tree.m_root, nullptr, run.tree);
        run.tree += " free block " + std::to_string(tree.m_free ? BlockOf(r, tree.m_free) : -1);
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    g_recording = nullptr;
    return run;
}

btDbvtVolume Box(btScalar x, btScalar y, btScalar z, btScalar hx, btScalar hy, btScalar hz) {
    return btDbvtVolume::FromCE(btVector3(x, y, z), btVector3(hx, hy, hz));
}

std::vector<btDbvtVolume> Scattered(int n, unsigned seed, float area, float largest) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> at(-area, area), half(0.01f, largest);
    std::vector<btDbvtVolume> out;
    for (int i = 0; i < n; ++i) out.push_back(Box(at(rng), at(rng) * 0.1f, at(rng), half(rng), half(rng), half(rng)));
    return out;
}

// Ties everywhere: equal boxes on a grid, so many pairs have the same size.
std::vector<btDbvtVolume> Grid(int n, float step) {
    std::vector<btDbvtVolume> out;
    for (int i = 0; i < n; ++i) out.push_back(Box(float(i % 7) * step, 0, float(i / 7) * step, 0.5f, 0.5f, 0.5f));
    return out;
}

std::vector<btDbvtVolume> Repeated(int n, btDbvtVolume box) { return std::vector<btDbvtVolume>(size_t(n), box); }

// Flat boxes lying at height zero, with their bounds at 0 and -0.
std::vector<btDbvtVolume> Flat(int n) {
    std::vector<btDbvtVolume> out;
    for (int i = 0; i < n; ++i) {
        const float zero = i % 2 ? -0.f : 0.f;
        out.push_back(btDbvtVolume::FromMM(btVector3(float(i % 5), zero, float(i / 5)), btVector3(float(i % 5) + 1.f, zero, float(i / 5) + 0.5f)));
    }
    return out;
}

TEST(BroadphaseRebalance, BuildsBulletsTreeWithTheSameBlocksInTheSameOrder) {
    const auto none = std::function<void(btDbvt&, std::vector<btDbvtNode*>&)>();
    // Some leaves moved and one taken out first: the tree then keeps a freed node to reuse.
    const auto moved = [](btDbvt& tree, std::vector<btDbvtNode*>& leaves) {
        for (size_t i = 0; i < leaves.size(); i += 3) {
            btDbvtVolume v = Box(float(i) * 0.37f, 1.f, -float(i) * 0.21f, 0.4f, 0.3f, 0.2f);
            tree.update(leaves[i], v);
        }
        tree.remove(leaves.back());
        leaves.pop_back();
    };
    const btDbvtVolume unit = Box(1, 2, 3, 0.5f, 0.5f, 0.5f);
    const struct Case {
        const char* name;
        std::vector<btDbvtVolume> boxes;
        std::function<void(btDbvt&, std::vector<btDbvtNode*>&)> after;
    } cases[] = {
        {"empty", {}, none},
        {"one leaf", Scattered(1, 1, 10, 1), none},
        {"two leaves", Scattered(2, 2, 10, 1), none},
        {"three leaves", Scattered(3, 3, 10, 1), none},
        {"a store's boxes", Scattered(60, 4, 12, 0.4f), none},
        {"the most paired bottom up", Scattered(128, 5, 20, 2), none},
        {"one past it", Scattered(129, 6, 20, 2), none},
        {"split several times", Scattered(700, 7, 40, 1.5f), none},
        {"large and small together", Scattered(300, 8, 100, 30), none},
        {"equal boxes on a grid", Grid(150, 1.f), none},
        {"boxes touching on a grid", Grid(90, 0.5f), none},
        {"the same box many times", Repeated(200, unit), none},
        {"the same box, paired bottom up", Repeated(40, unit), none},
        {"flat boxes at zero", Flat(140), none},
        {"moved and removed leaves", Scattered(260, 9, 25, 1), moved},
        {"moved and removed, paired bottom up", Scattered(70, 10, 8, 1), moved},
        {"bounds too large to size (left to Bullet)", {Box(2e12f, 0, 0, 1, 1, 1), Box(0, 0, 0, 1, 1, 1), Box(3, 0, 0, 1, 1, 1)}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rebuilt bullet = Rebalanced(c.boxes, c.after, true);
        const Rebuilt ours = Rebalanced(c.boxes, c.after, false);
        EXPECT_EQ(ours.tree, bullet.tree);
        EXPECT_EQ(ours.events, bullet.events);
        if (c.boxes.size() > 1) {
            EXPECT_FALSE(bullet.events.empty());
        }
    }
}

}  // namespace
