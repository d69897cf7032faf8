#!/usr/bin/env bash
# Generates the game's 24 sound clips with sox into assets/Audio/, numbered in bank order:
# music (DEFAULT, LEVEL1), footsteps (2), player effects (12), gameplay effects (2), interface
# effects (6). The clips are short synthesised tones and noises, mono 22.05 kHz 16-bit.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/Audio
mkdir -p "$out"
command -v sox >/dev/null || { echo "make-sounds: sox is missing (scripts/setup.sh installs it)" >&2; exit 1; }

fmt=(-r 22050 -c 1 -b 16)
clip() { # name, then sox synth arguments and effects
    local name=$1; shift
    sox -R -n "${fmt[@]}" "$out/$name.wav" "$@"
}

# MUSIC bank: two short plucked arpeggio loops.
clip 00_music_default synth 0.3 pluck C4 : synth 0.3 pluck E4 : synth 0.3 pluck G4 : synth 0.3 pluck E4 : synth 0.3 pluck A3 : synth 0.3 pluck C4 : synth 0.3 pluck E4 : synth 0.3 pluck C4 : synth 0.3 pluck F3 : synth 0.3 pluck A3 : synth 0.3 pluck C4 : synth 0.3 pluck A3 : synth 0.3 pluck G3 : synth 0.3 pluck B3 : synth 0.3 pluck D4 : synth 0.3 pluck B3 gain -6
clip 01_music_level1 synth 0.25 pluck D4 : synth 0.25 pluck F#4 : synth 0.25 pluck A4 : synth 0.25 pluck D5 : synth 0.25 pluck G4 : synth 0.25 pluck B4 : synth 0.25 pluck D5 : synth 0.25 pluck B4 : synth 0.25 pluck A4 : synth 0.25 pluck C#5 : synth 0.25 pluck E5 : synth 0.25 pluck C#5 gain -6
# WALK bank: two footsteps.
clip 02_walk_step_a synth 0.09 brownnoise lowpass 600 fade 0 0.09 0.06 gain -3
clip 03_walk_step_b synth 0.09 brownnoise lowpass 450 fade 0 0.09 0.06 gain -3
# PLAYER bank.
clip 04_player_open synth 0.25 pinknoise bandpass 1500 400 fade 0.02 0.25 0.1 gain -6
clip 05_player_throw synth 0.3 whitenoise gain -9 highpass 800 fade 0.05 0.3 0.2
clip 06_player_put_on_shelf synth 0.08 square 300 fade 0 0.08 0.05 gain -10
clip 07_player_drop synth 0.2 brownnoise lowpass 300 fade 0 0.2 0.15 gain -2
clip 08_player_scan synth 0.12 sine 1800 fade 0 0.12 0.02 gain -8
clip 09_player_cashier_drawer synth 0.35 pinknoise lowpass 1200 fade 0 0.35 0.25 : synth 0.05 square 900 gain -8
clip 10_player_payment_ok synth 0.12 sine 880 : synth 0.2 sine 1320 fade 0 0.2 0.1 gain -8
clip 11_player_payment_wrong synth 0.3 sawtooth 160 fade 0 0.3 0.1 gain -12
clip 12_player_bill synth 0.15 pinknoise gain -10 highpass 2000 fade 0 0.15 0.1
clip 13_player_coin synth 0.2 sine 2600 sine 3900 fade 0 0.2 0.18 gain -10
clip 14_player_pick_up synth 0.1 sine 500-900 fade 0 0.1 0.04 gain -8
clip 15_player_terminal_start synth 0.08 square 1200 : synth 0.08 square 1600 gain -14
# GAMEPLAY bank.
clip 16_gameplay_put_on_checkout synth 0.1 triangle 420 fade 0 0.1 0.06 gain -8
clip 17_gameplay_tutorial_done synth 0.12 sine 660 : synth 0.12 sine 880 : synth 0.25 sine 1100 fade 0 0.25 0.15 gain -8
# UI_EFFECT bank.
clip 18_ui_terminal_click synth 0.03 square 2000 fade 0 0.03 0.02 gain -14
clip 19_ui_click synth 0.04 sine 1000 fade 0 0.04 0.03 gain -8
clip 20_ui_show_shop synth 0.2 sine 600-1200 fade 0 0.2 0.08 gain -10
clip 21_ui_notification synth 0.15 sine 988 : synth 0.25 sine 1319 fade 0 0.25 0.15 gain -8
clip 22_ui_completed synth 0.1 sine 784 : synth 0.1 sine 988 : synth 0.2 sine 1175 fade 0 0.2 0.1 gain -8
clip 23_ui_wrong synth 0.25 square 110 fade 0 0.25 0.1 gain -14
echo "make-sounds: $(ls "$out"/*.wav | wc -l) clips in $out"
