/* SPDX-License-Identifier: GPL-3.0-or-later
 * Starts a program on the X display and measures it from outside: the time
 * from exec until its first top-level window is mapped, then (optionally) a
 * real pointer click, its memory, and its idle cost over a while.
 *
 * Usage: mapwatch [--settle MS] [--click X Y] [--idle MS] -- PROGRAM [ARGS...]
 * Prints key=value lines: map_us, hwm_kb, rss_kb, pss_kb, idle_cpu_ms, idle_ctxsw.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Launches a program and observes it through the X server and /proc, without its cooperation. main
   listens on the root window, forks, and times the wait for the first map event; then it
   optionally clicks, reads the memory fields and samples cost() before and after an idle stretch.
   The order matters: the settling time comes before the click and the readings, so that start-up
   work does not blur them. The program is ended with SIGTERM and reaped last. */
static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static void sleep_ms(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    /* When a signal interrupts it, nanosleep stores the time left in t, so the loop sleeps just
       the remainder. */
    while (nanosleep(&t, &t) != 0) {
    }
}

/* A "Name: value kB" line of a /proc file, or -1. */
static long proc_field(const char* path, const char* name) {
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char line[512];
    long v = -1;
    /* The colon is checked right after the name, so "Pss" does not match "Pss_Anon:". */
    const size_t n = strlen(name);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, name, n) == 0 && line[n] == ':') {
            v = atol(line + n + 1);
            break;
        }
    fclose(f);
    return v;
}

/* CPU time (clock ticks) and context switches summed over every thread. */
static void cost(pid_t pid, long* ticks, long* switches) {
    char dir[64];
    snprintf(dir, sizeof dir, "/proc/%d/task", (int)pid);
    *ticks = 0;
    *switches = 0;
    DIR* d = opendir(dir);
    /* The sums are already zero here, so a process that has gone counts as no cost. */
    if (!d) return;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.') continue;
        char path[384];
        snprintf(path, sizeof path, "%s/%s/stat", dir, e->d_name);
        FILE* f = fopen(path, "r");
        /* A thread may end between the listing and the open; it is then left out. */
        if (f) {
            char buf[1024];
            if (fgets(buf, sizeof buf, f)) {
                /* The thread's name stands in parentheses and may itself hold spaces or a ")", so
                   fields are counted from the last one. */
                const char* p = strrchr(buf, ')');
                unsigned long ut = 0, st = 0;
                /* after the name: state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
                if (p && sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st) == 2)
                    *ticks += (long)(ut + st);
            }
            fclose(f);
        }
        snprintf(path, sizeof path, "%s/%s/status", dir, e->d_name);
        const long v = proc_field(path, "voluntary_ctxt_switches");
        const long nv = proc_field(path, "nonvoluntary_ctxt_switches");
        /* A missing field reads as -1 and must not lower the sum. */
        if (v > 0) *switches += v;
        if (nv > 0) *switches += nv;
    }
    closedir(d);
}

int main(int argc, char** argv) {
    long settle = 0, idle = 0;
    int click = 0, cx = 0, cy = 0, i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        /* An option lacking its value fails these tests and ends up as a bad option. */
        if (!strcmp(argv[i], "--settle") && i + 1 < argc)
            settle = atol(argv[++i]);
        else if (!strcmp(argv[i], "--idle") && i + 1 < argc)
            idle = atol(argv[++i]);
        else if (!strcmp(argv[i], "--click") && i + 2 < argc) {
            click = 1;
            cx = atoi(argv[++i]);
            cy = atoi(argv[++i]);
        } else {
            fprintf(stderr, "mapwatch: bad option %s\n", argv[i]);
            return 2;
        }
    }
    /* i stands at "--", or at argc if there was none; a program name must follow. */
    if (i + 1 >= argc) {
        fprintf(stderr, "usage: mapwatch [--settle MS] [--click X Y] [--idle MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwatch: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* The server must have handled the selection before the fork, or a quick program's first map
       could be missed. */
    XSync(dpy, False);

    const double start = now_us();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[i + 1], argv + i + 1);
        /* Reached only if execvp failed. _exit skips the exit handlers and stdio buffers copied
           from the parent. */
        _exit(127);
    }
    const int fd = ConnectionNumber(dpy);
    double mapped = -1;
    while (mapped < 0) {
        /* Xlib's own queue is emptied before select, which sees only the socket and not events
           already read from it. */
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            /* Override-redirect windows, such as menus and tooltips, are passed over, and the
               event must be reported on the root. */
            if (ev.type == MapNotify && !ev.xmap.override_redirect && ev.xmap.event == root) {
                mapped = now_us();
                break;
            }
        }
        if (mapped >= 0) break;
        if (now_us() - start > 30e6) {
            fprintf(stderr, "mapwatch: no window was mapped in 30 s\n");
            kill(pid, SIGKILL);
            return 1;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        /* Waking at least every 100 ms keeps the 30-second limit working when no events arrive. */
        struct timeval tv = {0, 100000};
        select(fd + 1, &set, NULL, NULL, &tv);
    }
    printf("map_us=%.0f\n", mapped - start);
    if (settle > 0) sleep_ms(settle);
    if (click) {
        XTestFakeMotionEvent(dpy, -1, cx, cy, 0);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XTestFakeButtonEvent(dpy, 1, False, 0);
        /* The requests sit in Xlib's buffer until flushed, and the wait below would not send them. */
        XFlush(dpy);
        if (settle > 0) sleep_ms(settle);
    }
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    printf("hwm_kb=%ld\nrss_kb=%ld\n", proc_field(path, "VmHWM"), proc_field(path, "VmRSS"));
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    printf("pss_kb=%ld\n", proc_field(path, "Pss"));
    if (idle > 0) {
        long t0, s0, t1, s1;
        cost(pid, &t0, &s0);
        sleep_ms(idle);
        cost(pid, &t1, &s1);
        /* Ticks become milliseconds: at 100 ticks a second, a difference of 3 prints 30.0. */
        printf("idle_cpu_ms=%.1f\nidle_ctxsw=%ld\n", (t1 - t0) * 1000.0 / sysconf(_SC_CLK_TCK), s1 - s0);
    }
    fflush(stdout);
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    XCloseDisplay(dpy);
    return 0;
}
