#pragma once
#include "game/core/Singleton.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/InitialIteractionHint.h"

// Not built yet: the tutorial. Stands in as a tutorial that shows nothing.
class TutorialManager : public Singleton<TutorialManager> {
    ENGINE_COMPONENT(TutorialManager)
public:
    // Starts the placing refusals on the interaction line.
    static constexpr const char* WrongColorPrefix = "<color=white>";
    int tutorialShows = 0;  // how often the game asked for the tutorial

    void ShowTutorial();
    bool ShowInitialInteractionHint(InitialIteractionHint hintType, bool left);
    // Payment errors already show: the error line with the hint's text, until replaced.
    void ShowInteractionError(ErrorHint hintType, bool left);
    static const char* ErrorHintKey(ErrorHint hintType);
};
