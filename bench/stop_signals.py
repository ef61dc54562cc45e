#!/usr/bin/env python3
# Time from SIGTERM/SIGINT to exit: a headless run inside a long wait, and an idle window on a free
# Xvfb display. Usage: bench/stop_signals.py build/ci/quiltra
import os, shutil, signal, statistics, subprocess, sys, time
lines = "pref int Coins 77\n" + "wait 3600\n"*100
scratch = '/tmp/quiltra-stop-%d' % os.getpid()
os.makedirs(scratch, exist_ok=True)
scriptPath = scratch + '/long.qts'
open(scriptPath, 'w').write(lines)
def run(args, env=None, sig=signal.SIGTERM, settle=1.5):
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    time.sleep(settle)
    t=time.monotonic(); p.send_signal(sig); rc=p.wait(); return (time.monotonic()-t)*1000, rc
b=sys.argv[1]
for sig in (signal.SIGTERM, signal.SIGINT):
    r=[run([b,'--headless','--script',scriptPath,'--data-dir',scratch + '/data','--fresh'],sig=sig) for _ in range(7)]
    print('headless', sig.name, 'median %.1f ms' % statistics.median(x for x,_ in r), 'max %.1f' % max(x for x,_ in r), 'rc', set(c for _,c in r))
xv = subprocess.Popen(['Xvfb','-displayfd','1','-screen','0','1280x1024x24'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
disp = xv.stdout.readline().decode().strip()
env = dict(os.environ, DISPLAY=':'+disp)
for sig in (signal.SIGTERM, signal.SIGINT):
    r=[run([b,'--data-dir',scratch + '/window'],env=env,sig=sig,settle=3) for _ in range(7)]
    print('window (idle menu)', sig.name, 'median %.1f ms' % statistics.median(x for x,_ in r), 'max %.1f' % max(x for x,_ in r), 'rc', set(c for _,c in r))
xv.terminate()
shutil.rmtree(scratch)
