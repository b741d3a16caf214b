#!/usr/bin/env python3
"""Memory timeline of one windowed run of "Level 1" under a virtual display.

Runs the window build for 25 s with the autoplay finger (the command of bench/README.md,
under /usr/bin/time -v) and every 50 ms writes one line of OUT.tsv: seconds since the start,
VmRSS, VmHWM, threads, RssAnon, RssFile (kB, from /proc/PID/status), the bytes and files of
the GL driver's shader cache and the render cache's entries (a name ending in .tmp-* is a song
still rendering). Also writes OUT.log (standard error, with the second each line was read),
OUT.peak (smaps_rollup at the highest VmRSS seen) and OUT.smaps (the whole smaps at --smaps-at
seconds).

  scripts/memory_timeline.py build/release/kelvora /tmp/first --fresh   # first launch
  scripts/memory_timeline.py build/release/kelvora /tmp/second          # the same folders again
"""
import argparse
import os
import shutil
import subprocess
import threading
import time


def dir_size(path):
    total = files = 0
    for folder, _, names in os.walk(path):
        for name in names:
            try:
                total += os.path.getsize(os.path.join(folder, name))
                files += 1
            except OSError:
                pass
    return total, files


def status(pid):
    out = {}
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            key, _, value = line.partition(':')
            if key in ('VmRSS', 'VmHWM', 'Threads', 'RssAnon', 'RssFile'):
                out[key] = int(value.split()[0])
    return out


def find_game(binary):
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/cmdline' % entry, 'rb') as f:
                args = f.read().split(b'\0')
        except OSError:
            continue
        if args and args[0].decode() == binary and b'--windowed' in args:
            return int(entry)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('binary')
    parser.add_argument('out', help='prefix of the files written')
    parser.add_argument('--fresh', action='store_true', help='empty the data and cache folders first')
    parser.add_argument('--root', default='/tmp/perf-mem', help='data and cache folders (default /tmp/perf-mem)')
    parser.add_argument('--smaps-at', type=float, default=20.0, help='second of the whole smaps (default 20)')
    args = parser.parse_args()

    if args.fresh:
        shutil.rmtree(args.root, ignore_errors=True)
    env = dict(os.environ, XDG_CACHE_HOME=args.root + '/cache', XDG_DATA_HOME=args.root)
    command = ['xvfb-run', '-a', '-s', '-screen 0 720x1280x24', '/usr/bin/time', '-v', 'timeout', '-s', 'INT', '25',
               args.binary, '--windowed', '--autoplay', '--scene', '3', '--prefs', args.root + '/p.sqlite3']
    start = time.monotonic()
    run = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
    lines = []

    def read_errors():
        for line in run.stderr:
            lines.append((time.monotonic() - start, line.rstrip()))

    threading.Thread(target=read_errors, daemon=True).start()
    driver_cache = args.root + '/cache/mesa_shader_cache'
    render_cache = args.root + '/cache/kelvora'
    pid = None
    samples, peak, smaps = [], (0, None), None
    while run.poll() is None:
        pid = pid or find_game(args.binary)
        if pid:
            try:
                st = status(pid)
                now = time.monotonic() - start
                entries = sorted(os.listdir(render_cache)) if os.path.isdir(render_cache) else []
                size, files = dir_size(driver_cache)
                samples.append((now, st.get('VmRSS'), st.get('VmHWM'), st.get('Threads'), st.get('RssAnon'),
                                st.get('RssFile'), size, files, ' '.join(entries)))
                if st.get('VmRSS', 0) > peak[0]:
                    with open('/proc/%d/smaps_rollup' % pid) as f:
                        peak = (st['VmRSS'], (now, f.read()))
                if smaps is None and now > args.smaps_at:
                    with open('/proc/%d/smaps' % pid) as f:
                        smaps = f.read()
            except OSError:
                pass
        time.sleep(0.05)
    time.sleep(0.2)

    with open(args.out + '.tsv', 'w') as f:
        f.write('t\tVmRSS\tVmHWM\tThreads\tRssAnon\tRssFile\tdriver_cache_bytes\tdriver_cache_files\trender_cache\n')
        for s in samples:
            f.write('\t'.join(str(x) for x in s) + '\n')
    with open(args.out + '.log', 'w') as f:
        for t, line in lines:
            f.write('%.2f %s\n' % (t, line))
    if peak[1]:
        with open(args.out + '.peak', 'w') as f:
            f.write('t=%.2f\n%s' % peak[1])
    if smaps:
        with open(args.out + '.smaps', 'w') as f:
            f.write(smaps)
    print(args.out, [line for _, line in lines if 'Maximum resident' in line])


if __name__ == '__main__':
    main()
