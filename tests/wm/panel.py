#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop's panel for the window tests, through Xlib by ctypes.

  panel.py SIDE SIZE    a dock of SIZE pixels along the screen's SIDE (top, left, right, bottom)
                        that reserves its room with _NET_WM_STRUT_PARTIAL; it prints "ready" once
                        mapped and stays until killed
"""
import ctypes
import ctypes.util
import signal
import sys

xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                 ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]

PROP_MODE_REPLACE = 0
XA_ATOM, XA_CARDINAL = 4, 6


def open_display():
    dpy = xlib.XOpenDisplay(None)
    if not dpy:
        sys.exit("panel: cannot open the display")
    return dpy


def atom(dpy, name):
    return xlib.XInternAtom(dpy, name.encode(), 0)


def set_longs(dpy, win, prop, kind, values):
    data = (ctypes.c_long * len(values))(*values)
    xlib.XChangeProperty(dpy, win, atom(dpy, prop), kind, 32, PROP_MODE_REPLACE, data, len(values))


def panel(side, size):
    dpy = open_display()
    w, h = xlib.XDisplayWidth(dpy, 0), xlib.XDisplayHeight(dpy, 0)
    x, y, pw, ph = {"top": (0, 0, w, size), "bottom": (0, h - size, w, size),
                    "left": (0, 0, size, h), "right": (w - size, 0, size, h)}[side]
    win = xlib.XCreateSimpleWindow(dpy, xlib.XDefaultRootWindow(dpy), x, y, pw, ph, 0, 0, 0x404040)
    xlib.XStoreName(dpy, win, b"panel")
    set_longs(dpy, win, "_NET_WM_WINDOW_TYPE", XA_ATOM, [atom(dpy, "_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom; then the start and end of each along its edge
    strut = {"left": [size, 0, 0, 0, 0, h - 1, 0, 0, 0, 0, 0, 0],
             "right": [0, size, 0, 0, 0, 0, 0, h - 1, 0, 0, 0, 0],
             "top": [0, 0, size, 0, 0, 0, 0, 0, 0, w - 1, 0, 0],
             "bottom": [0, 0, 0, size, 0, 0, 0, 0, 0, 0, 0, w - 1]}[side]
    set_longs(dpy, win, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, strut)
    set_longs(dpy, win, "_NET_WM_STRUT", XA_CARDINAL, strut[:4])
    xlib.XMapWindow(dpy, win)
    xlib.XSync(dpy, 0)
    print("ready", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.pause()


if __name__ == "__main__":
    if len(sys.argv) == 3:
        panel(sys.argv[1], int(sys.argv[2]))
    else:
        sys.exit(__doc__)
