#include "engine/physics/BroadphaseRebalance.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAlignedObjectArray.h>

#include <cmath>
#include <utility>

namespace engine {
namespace {

using NodeList = btAlignedObjectArray<btDbvtNode*>;

// Bounds beyond this are left to Bullet: every pair's size then stays finite and below
// SIMD_INFINITY, which the pairing below relies on.
constexpr btScalar kLargestCoordinate = btScalar(1e12);

// Node making and freeing exactly as the tree itself does it: one freed node is kept for the
// next node made, any other is given back at once.
btDbvtNode* MakeNode(btDbvt& tree, void* data) {
    btDbvtNode* node;
    if (tree.m_free) {
        node = tree.m_free;
        tree.m_free = nullptr;
    } else {
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    }
    node->parent = nullptr;
    node->data = data;
    node->childs[1] = nullptr;
    return node;
}

void FreeNode(btDbvt& tree, btDbvtNode* node) {
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

// A leaf's bounds, kept side by side while its branch is paired (the nodes lie all over the heap).
struct Corners {
    btScalar lo[3], hi[3];
};

Corners CornersOf(const btDbvtVolume& v) {
    Corners c;
    for (int k = 0; k < 3; ++k) {
        c.lo[k] = v.Mins()[k];
        c.hi[k] = v.Maxs()[k];
    }
    return c;
}

// The size Bullet ranks a pair by: the volume of the bounds round both plus their edges, summed
// in this order, each corner chosen as `Merge` chooses it and each edge the difference
// `Lengths` takes.
inline btScalar PairSize(const Corners& a, const Corners& b) {
    btScalar edge[3];
    for (int k = 0; k < 3; ++k) {
        const btScalar lo = a.lo[k] < b.lo[k] ? a.lo[k] : b.lo[k];
        const btScalar hi = a.hi[k] > b.hi[k] ? a.hi[k] : b.hi[k];
        edge[k] = hi - lo;
    }
    return edge[0] * edge[1] * edge[2] + edge[0] + edge[1] + edge[2];
}

bool Sizable(const btDbvtNode* node) {
    if (node->isinternal()) return Sizable(node->childs[0]) && Sizable(node->childs[1]);
    for (int k = 0; k < 3; ++k) {
        const btScalar lo = node->volume.Mins()[k], hi = node->volume.Maxs()[k];
        if (!(std::fabs(lo) <= kLargestCoordinate) || !(std::fabs(hi) <= kLargestCoordinate)) return false;
    }
    return true;
}

// The leaves left to right; the branch nodes are freed on the way back up.
void TakeLeaves(btDbvt& tree, btDbvtNode* node, NodeList& leaves) {
    if (node->isinternal()) {
        TakeLeaves(tree, node->childs[0], leaves);
        TakeLeaves(tree, node->childs[1], leaves);
        FreeNode(tree, node);
    } else {
        leaves.push_back(node);
    }
}

bool LeftOf(const btDbvtNode* node, const btVector3& origin, const btVector3& axis) {
    return btDot(axis, node->volume.Center() - origin) <= 0;
}

// Puts the leaves left of the plane first (swapping from both ends), returns how many.
int Split(btDbvtNode** leaves, int count, const btVector3& origin, const btVector3& axis) {
    int begin = 0, end = count;
    for (;;) {
        while (begin != end && LeftOf(leaves[begin], origin, axis)) ++begin;
        if (begin == end) break;
        while (begin != end && !LeftOf(leaves[end - 1], origin, axis)) --end;
        if (begin == end) break;
        --end;
        std::swap(leaves[begin], leaves[end]);
        ++begin;
    }
    return begin;
}

btDbvtVolume Bounds(btDbvtNode* const* leaves, int count) {
    btDbvtVolume volume = leaves[0]->volume;
    for (int i = 1; i < count; ++i) Merge(volume, leaves[i]->volume, volume);
    return volume;
}

// Pairs the leaves into one branch: each round joins the smallest pair, the first of them in
// the order (i, j), i < j, that Bullet tries them in; the new branch takes the first one's place
// and the last leaf the second one's.
//
// Each place keeps the size of its pair with every later place and its best later partner (the
// smallest size, the first such partner), so a round reads the best of each place and only
// works out again what the join changed: the sizes with the new branch and the moved leaf, and
// the best partner of a place whose partner was one of the changed or gone places.
class Pairing {
public:
    Pairing(btDbvt& tree, btDbvtNode** leaves, int count) : tree_(tree), leaves_(leaves), count_(count) {}

    void Run() {
        for (int a = 0; a < count_; ++a) corners_[a] = CornersOf(leaves_[a]->volume);
        for (int a = 0; a < count_; ++a)
            for (int b = a + 1; b < count_; ++b) size_[a][b] = size_[b][a] = PairSize(corners_[a], corners_[b]);
        for (int a = 0; a + 1 < count_; ++a) FindBest(a);
        while (count_ > 1) Join();
    }

private:
    void FindBest(int a) {
        btScalar smallest = SIMD_INFINITY;
        int partner = -1;
        for (int b = a + 1; b < count_; ++b)
            if (size_[a][b] < smallest) {
                smallest = size_[a][b];
                partner = b;
            }
        best_[a] = smallest;
        partner_[a] = partner;
    }

    // A changed place `b` may now be `a`'s best partner (a smaller size, or the same size at an
    // earlier place).
    void Offer(int a, int b) {
        if (b <= a) return;
        const btScalar s = size_[a][b];
        if (s < best_[a] || (s == best_[a] && b < partner_[a])) {
            best_[a] = s;
            partner_[a] = b;
        }
    }

    void Join() {
        btScalar smallest = SIMD_INFINITY;
        int first = -1;
        for (int a = 0; a + 1 < count_; ++a)
            if (best_[a] < smallest) {
                smallest = best_[a];
                first = a;
            }
        const int second = partner_[first];
        btDbvtNode* n0 = leaves_[first];
        btDbvtNode* n1 = leaves_[second];
        btDbvtNode* branch = MakeNode(tree_, nullptr);
        Merge(n0->volume, n1->volume, branch->volume);
        branch->childs[0] = n0;
        branch->childs[1] = n1;
        n0->parent = branch;
        n1->parent = branch;
        const int last = count_ - 1;
        leaves_[first] = branch;
        leaves_[second] = leaves_[last];
        corners_[first] = CornersOf(branch->volume);
        corners_[second] = corners_[last];
        --count_;

        const bool moved = second != last;
        if (moved)
            for (int b = 0; b < count_; ++b)
                if (b != second) size_[second][b] = size_[b][second] = size_[last][b];
        for (int b = 0; b < count_; ++b)
            if (b != first) size_[first][b] = size_[b][first] = PairSize(corners_[first], corners_[b]);

        for (int a = 0; a + 1 < count_; ++a) {
            const int p = partner_[a];
            if (a == first || (moved && a == second) || p == first || p == second || p == last) {
                FindBest(a);
                continue;
            }
            Offer(a, first);
            if (moved) Offer(a, second);
        }
    }

    btDbvt& tree_;
    btDbvtNode** leaves_;
    int count_;
    btScalar size_[BroadphaseRebalance::kBottomUpLeaves][BroadphaseRebalance::kBottomUpLeaves];
    btScalar best_[BroadphaseRebalance::kBottomUpLeaves];
    int partner_[BroadphaseRebalance::kBottomUpLeaves];
    Corners corners_[BroadphaseRebalance::kBottomUpLeaves];
};

btDbvtNode* Build(btDbvt& tree, btDbvtNode** leaves, int count) {
    static const btVector3 kAxes[] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    if (count <= 1) return leaves[0];
    if (count <= BroadphaseRebalance::kBottomUpLeaves) {
        Pairing(tree, leaves, count).Run();
        return leaves[0];
    }
    // Split across the axis that halves the leaves most evenly, at the middle of their bounds.
    const btDbvtVolume volume = Bounds(leaves, count);
    const btVector3 origin = volume.Center();
    int sides[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < count; ++i) {
        const btVector3 x = leaves[i]->volume.Center() - origin;
        for (int k = 0; k < 3; ++k) ++sides[k][btDot(x, kAxes[k]) > 0 ? 1 : 0];
    }
    int axis = -1;
    int evenest = count;
    for (int k = 0; k < 3; ++k) {
        if (sides[k][0] <= 0 || sides[k][1] <= 0) continue;
        const int difference = static_cast<int>(btFabs(btScalar(sides[k][0] - sides[k][1])));
        if (difference < evenest) {
            axis = k;
            evenest = difference;
        }
    }
    const int left = axis >= 0 ? Split(leaves, count, origin, kAxes[axis]) : count / 2 + 1;
    // The branch is made before its children, as Bullet makes it.
    btDbvtNode* node = MakeNode(tree, nullptr);
    node->volume = volume;
    node->childs[0] = Build(tree, leaves, left);
    node->childs[1] = Build(tree, leaves + left, count - left);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    return node;
}

}  // namespace

void BroadphaseRebalance::TopDown(btDbvt& tree) {
    if (!tree.m_root) return;
    if (!Sizable(tree.m_root)) {
        tree.optimizeTopDown(kBottomUpLeaves);
        return;
    }
    NodeList leaves;
    leaves.reserve(tree.m_leaves);
    TakeLeaves(tree, tree.m_root, leaves);
    tree.m_root = Build(tree, &leaves[0], leaves.size());
}

void BroadphaseRebalance::Rebalance(btDbvtBroadphase& broadphase) {
    TopDown(broadphase.m_sets[0]);
    TopDown(broadphase.m_sets[1]);
}

}  // namespace engine
