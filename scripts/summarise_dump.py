#!/usr/bin/env python3
"""Prints a short summary of each headless dump line read from standard input."""
import json
import sys

for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    d = json.loads(line)
    scene = d.get("scene", {})
    print(f"[{d['label']}] frame {d['frame']}  scene {scene.get('index')} \"{scene.get('name')}\"  "
          f"game time {d['gameTime']:.2f}s  objects {len(d.get('objects', []))}  prefs keys {len(d.get('prefs', {}))}")
    st = d.get("statics", {})
    runner = next((o for o in d.get("objects", []) if o.get("path") == "Player"), None)
    if runner:
        print(f"    runner at z {runner['position'][2]:.1f}  score {st.get('PlayerController._Score')}  "
              f"hits {st.get('PlayerController.HitCounter')}  misses {st.get('PlayerController.MissedCounter')}  "
              f"fallen {st.get('PlayerController.GameisEnded')}")
    audio = d.get("audio")
    if audio:
        for name, src in audio.items():
            print(f"    audio {name}: clip {src.get('clip')} playing {src.get('playing')} at {src.get('position', 0):.2f}s")
print("demo finished")
