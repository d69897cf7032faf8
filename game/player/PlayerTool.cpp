/*
 * Switches a tool on or off through its whole game object.
 */
#include "game/player/PlayerTool.h"

#include "engine/core/GameObject.h"

void PlayerTool::SetActive(bool value) { gameObject()->SetActive(value); }
