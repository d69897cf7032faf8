#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class CardboxGeneral;

// Settles the loose boxes just restored from the save without simulating what needs no
// simulation. Most boxes were saved lying still: they stay as they are, asleep. An upright box
// that hangs over flat, fixed ground with nothing in the way would fall straight down onto it:
// it is put there at once, asleep. Everything else (a tilted box, a box over another box that
// moves, over an edge or a gap, touching something) is left to the physics steps, and the
// steps stop as soon as every box has come to rest.
class CardboxSettler {
public:
    enum class Outcome { Stays, Drops, Simulated };

    explicit CardboxSettler(const std::vector<CardboxGeneral*>& boxes);

    // Sorts the boxes, puts the ones that drop onto their ground and puts the still ones to sleep.
    void Settle();
    // The physics steps still needed: none when no box is left to the physics.
    bool NeedsSteps() const;
    // True when every restored box is asleep or has been still for a few steps; call once a step.
    bool CameToRest();

    Outcome OutcomeOf(std::size_t index) const { return entries_[index].outcome; }

private:
    struct Entry {
        CardboxGeneral* box = nullptr;
        engine::Ref<engine::Rigidbody> body;
        Outcome outcome = Outcome::Simulated;
        float drop = 0.f;               // how far it goes down
        std::vector<std::size_t> under;  // restored boxes it lies on
        // What it takes up, from its pose to where it lands (nothing until known).
        glm::vec3 boundsMin{std::numeric_limits<float>::infinity()};
        glm::vec3 boundsMax{-std::numeric_limits<float>::infinity()};
    };

    void Examine(Entry& e);
    bool FindIndex(const engine::Rigidbody* body, std::size_t& index) const;

    std::vector<Entry> entries_;
    int stillSteps_ = 0;
};
