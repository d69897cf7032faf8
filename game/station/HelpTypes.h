#pragma once

// What a car client at a pump or a wash bay waits for the player to do.
enum class HelpTypes { WithFueling = 0, WithWashing = 1 };
