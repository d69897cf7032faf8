/*
 * Builds a binary tree of boxes in one array and fits it again when entry bounds change.
 * BuildRange takes a node's slot before recursing, so the left child sits right after its parent
 * and only the right child's index is stored; Refit and Walk both rely on this order. Building
 * also reorders the entries, so that each leaf is one contiguous run of them. After bounds are
 * edited in place, Refit must run before the next walk.
 */
#include "engine/physics/RayBoundsTree.h"

#include <algorithm>

namespace engine {

void RayBoundsTree::Build(std::vector<Entry> in) {
    entries_ = std::move(in);
    nodes_.clear();
    refits_ = 0;
    if (!entries_.empty()) BuildRange(0, static_cast<int>(entries_.size()));
}

void RayBoundsTree::Refit() {
    ++refits_;
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        Node& n = nodes_[i];
        // Starts from an inverted box so that the first grow sets it; otherwise boxes could widen
        // but never shrink.
        for (int k = 0; k < 3; ++k) {
            n.mn[k] = 1e30f;
            n.mx[k] = -1e30f;
        }
        auto grow = [&n](const float* mn, const float* mx) {
            for (int k = 0; k < 3; ++k) {
                n.mn[k] = std::min(n.mn[k], mn[k]);
                n.mx[k] = std::max(n.mx[k], mx[k]);
            }
        };
        if (n.count > 0) {
            for (int e = n.first; e < n.first + n.count; ++e) grow(entries_[e].mn, entries_[e].mx);
        } else {
            grow(nodes_[i + 1].mn, nodes_[i + 1].mx);
            grow(nodes_[n.first].mn, nodes_[n.first].mx);
        }
    }
}

int RayBoundsTree::BuildRange(int begin, int end) {
    int index = static_cast<int>(nodes_.size());
    // Recursion can reallocate nodes_, so the node is filled in a local copy and reached by index,
    // never through a held reference.
    nodes_.emplace_back();
    Node n;
    for (int k = 0; k < 3; ++k) {
        n.mn[k] = 1e30f;
        n.mx[k] = -1e30f;
    }
    float cmn[3] = {1e30f, 1e30f, 1e30f}, cmx[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = begin; i < end; ++i) {
        for (int k = 0; k < 3; ++k) {
            n.mn[k] = std::min(n.mn[k], entries_[i].mn[k]);
            n.mx[k] = std::max(n.mx[k], entries_[i].mx[k]);
            float c = 0.5f * (entries_[i].mn[k] + entries_[i].mx[k]);
            cmn[k] = std::min(cmn[k], c);
            cmx[k] = std::max(cmx[k], c);
        }
    }
    if (end - begin <= 4) {
        n.first = begin;
        n.count = end - begin;
        nodes_[index] = n;
        return index;
    }
    // Compares min plus max, twice the centre, which gives the same order without halving.
    auto byAxis = [](int axis) {
        return [axis](const Entry& a, const Entry& b) { return a.mn[axis] + a.mx[axis] < b.mn[axis] + b.mx[axis]; };
    };
    if (!surfaceAreaSplit) {
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (cmx[k] - cmn[k] > cmx[axis] - cmn[axis]) axis = k;
        int mid = (begin + end) / 2;
        std::nth_element(entries_.begin() + begin, entries_.begin() + mid, entries_.begin() + end, byAxis(axis));
        // Stored with count 0, which marks an inner node; first is patched once the left subtree's
        // size is known.
        nodes_[index] = n;
        BuildRange(begin, mid);
        int right = BuildRange(mid, end);
        nodes_[index].first = right;
        return index;
    }
    // Split where the surface-area cost is lowest, so a ray opens as few boxes as it can.
    int bestAxis = 0, mid = (begin + end) / 2;
    float bestCost = 1e30f;
    int count = end - begin;
    std::vector<float> leftArea(count);
    // Half the surface area; the missing factor of two scales all costs alike.
    auto area = [](const float* mn, const float* mx) {
        float dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
        return dx * dy + dy * dz + dz * dx;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // Equal centres cannot be separated on this axis. If all three are skipped, the median
        // split stands and both halves stay non-empty.
        if (cmx[axis] - cmn[axis] <= 0.f) continue;
        std::sort(entries_.begin() + begin, entries_.begin() + end, byAxis(axis));
        float mn[3] = {1e30f, 1e30f, 1e30f}, mx[3] = {-1e30f, -1e30f, -1e30f};
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k) {
                mn[k] = std::min(mn[k], entries_[begin + i].mn[k]);
                mx[k] = std::max(mx[k], entries_[begin + i].mx[k]);
            }
            leftArea[i] = area(mn, mx);
        }
        float rmn[3] = {1e30f, 1e30f, 1e30f}, rmx[3] = {-1e30f, -1e30f, -1e30f};
        for (int i = count - 1; i >= 1; --i) {
            for (int k = 0; k < 3; ++k) {
                rmn[k] = std::min(rmn[k], entries_[begin + i].mn[k]);
                rmx[k] = std::max(rmx[k], entries_[begin + i].mx[k]);
            }
            // Area times entry count for each side: with 5 entries and i = 2, the left box counts
            // twice and the right three times.
            float cost = leftArea[i - 1] * i + area(rmn, rmx) * (count - i);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                mid = begin + i;
            }
        }
    }
    // The entries are still in the order of the last axis tried, and mid only means something in
    // the best axis's order.
    std::sort(entries_.begin() + begin, entries_.begin() + end, byAxis(bestAxis));
    nodes_[index] = n;
    BuildRange(begin, mid);
    int right = BuildRange(mid, end);
    nodes_[index].first = right;
    return index;
}

}  // namespace engine
