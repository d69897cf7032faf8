#pragma once

// The kinds of key on the card terminal.
enum class TerminalButtonType { NUMBER = 0, DOT = 1, BACKSPACE = 2 };
