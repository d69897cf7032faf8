#pragma once

class btDbvt;
class btDbvtBroadphase;

namespace engine {

// Rebuilds the broadphase's two bounds trees after many bodies were added, giving exactly the
// tree Bullet's own rebalance (`btDbvtBroadphase::optimize`) gives: the same nodes, in the same
// places, with the same bounds, made and freed in the same order (so that they land at the same
// addresses, which Bullet's later incremental passes compare). Contact pairs are then found in
// the same order and bodies come to rest where they always did, to the bit.
//
// Bullet pairs up the last 128 leaves of each branch by trying every pair again after each merge
// (some 350,000 tries for 128 leaves, about a millisecond); here each pair's size is worked out
// once and every leaf keeps its best partner, so a merge only looks again at what it changed.
class BroadphaseRebalance {
public:
    // Both trees of the broadphase, as `optimize` does.
    static void Rebalance(btDbvtBroadphase& broadphase);
    // One tree, as `btDbvt::optimizeTopDown(128)` does. A tree with bounds that are not finite or
    // are too large to size exactly is left to Bullet's own rebalance.
    static void TopDown(btDbvt& tree);

    // Bullet's own threshold: branches of at most this many leaves are paired bottom up.
    static constexpr int kBottomUpLeaves = 128;
};

}  // namespace engine
