#!/usr/bin/env bash
# Synthesises the demo production's sounds (48 kHz, 16-bit stereo WAV) into the
# folder given, beside a copy of the production file, so that nothing recorded
# ships with the program. Usage: make-media.sh <source folder> <output folder>
set -euo pipefail
src=$1
out=$2
mkdir -p "$out"

wav() {  # wav <name> <lavfi graph>: one file, made only when missing or older
  local target="$out/$1.wav"
  if [ -s "$target" ] && [ "$target" -nt "$0" ]; then return; fi
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$2" \
    -ar 48000 -ac 2 -c:a pcm_s16le -bitexact "$target.part.wav"
  mv "$target.part.wav" "$target"
}

# A soft A-minor pad that swells slowly (pre-show music).
wav preshow "aevalsrc=exprs='0.5*(0.6+0.4*sin(2*PI*0.2*t))*(0.20*sin(2*PI*220*t)+0.14*sin(2*PI*261.63*t)+0.14*sin(2*PI*329.63*t))|0.5*(0.6+0.4*cos(2*PI*0.2*t))*(0.20*sin(2*PI*220*t)+0.14*sin(2*PI*261.63*t)+0.14*sin(2*PI*329.63*t))':s=48000:d=20"
# A one-second 1 kHz warning tone.
wav warning "sine=frequency=1000:sample_rate=48000:duration=1,volume=0.3"
# Thunder: brown noise that rumbles down.
wav thunder "anoisesrc=color=brown:sample_rate=48000:amplitude=0.6:duration=6:seed=7,afade=t=out:st=1:d=5"
# Rain: pink noise, steady.
wav rain "anoisesrc=color=pink:sample_rate=48000:amplitude=0.25:duration=12:seed=11"
# A two-tone doorbell (E then C).
wav doorbell "aevalsrc=exprs='0.3*sin(2*PI*659.25*t)*lt(t,0.6)*exp(-3*t)+0.3*sin(2*PI*523.25*t)*gte(t,0.6)*exp(-3*(t-0.6))':s=48000:d=2"
# A bright chime (for the cue that counts down before it sounds).
wav chime "aevalsrc=exprs='0.3*(sin(2*PI*1046.5*t)+0.5*sin(2*PI*1568*t))*exp(-2*t)':s=48000:d=3"
# A steady tone that stands for a speech (the exclusive cue).
wav speech "aevalsrc=exprs='0.15*sin(2*PI*180*t)*(0.7+0.3*sin(2*PI*3*t))':s=48000:d=6"
# A C-major fanfare chord.
wav fanfare "aevalsrc=exprs='0.12*(sin(2*PI*261.63*t)+sin(2*PI*329.63*t)+sin(2*PI*392*t)+sin(2*PI*523.25*t))':s=48000:d=5"
# Applause: white noise bursts (hotkey A).
wav applause "anoisesrc=color=white:sample_rate=48000:amplitude=0.2:duration=4:seed=3,volume='0.6+0.4*sin(2*PI*7*t)':eval=frame"
# Curtain-call music: a slow F-major arpeggio.
wav curtain "aevalsrc=exprs='0.25*sin(2*PI*(349.23*eq(mod(floor(t*2),3),0)+440*eq(mod(floor(t*2),3),1)+523.25*eq(mod(floor(t*2),3),2))*t)*exp(-2*mod(t,0.5))':s=48000:d=15"

cp "$src/Demo.jix11" "$out/Demo.jix11.part"
mv "$out/Demo.jix11.part" "$out/Demo.jix11"
