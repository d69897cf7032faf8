#pragma once
// The player's action definition as the game authors it: movement on the gamepad's right
// stick and WASD, look on the left stick.
inline constexpr const char* kPlayerActionsJson = R"({
  "name": "Inputs",
  "maps": [{
    "name": "Player", "id": "5b7a0c1e-0000-4000-8000-000000000001",
    "actions": [
      {"name": "Move", "type": "PassThrough", "id": "5b7a0c1e-0000-4000-8000-000000000002",
       "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Rotate", "type": "PassThrough", "id": "5b7a0c1e-0000-4000-8000-000000000003",
       "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false}
    ],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Gamepad>/rightStick", "interactions": "", "processors": "",
       "groups": "", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "WASD", "id": "b2", "path": "2DVector", "interactions": "", "processors": "",
       "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b3", "path": "<Keyboard>/w", "groups": "", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b4", "path": "<Keyboard>/s", "groups": "", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b5", "path": "<Keyboard>/a", "groups": "", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b6", "path": "<Keyboard>/d", "groups": "", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "b7", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "",
       "groups": "", "action": "Rotate", "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": []
})";
