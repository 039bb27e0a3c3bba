#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real Remote Desktop start on loopback: xrdp and xrdp-sesman with a private configuration,
# a throw-away user, and `quillona-cli connect` starting FreeRDP under Xvfb. The login must
# succeed with the right password and fail with a wrong one, and no password may show in the
# process list while FreeRDP runs. Every process started here is bounded by `timeout` and stopped
# by its pid; the user and the folder go at the end.
#
# usage: e2e_rdp.sh QUILLONA_CLI ACCOUNT_WRITER      exit 77: skipped
set -u

cli=$1
writer=$2

skip() {
    echo "SKIP: $*"
    exit 77
}

[ "$(id -u)" = 0 ] || skip "needs root (a throw-away user, and xrdp-sesman authenticates it)"
for program in xrdp xrdp-sesman xfreerdp Xvfb useradd userdel chpasswd timeout ps pgrep; do
    command -v "$program" >/dev/null 2>&1 || skip "$program is not installed"
done
[ -r /etc/xrdp/xrdp.ini ] && [ -r /etc/xrdp/sesman.ini ] || skip "xrdp has no configuration"

work=$(mktemp -d /tmp/quillona-e2e.XXXXXX)
chmod 755 "$work"
user="qle2e$$"
password="Qe2e-$RANDOM$RANDOM-pw"
wrong="Nope-$RANDOM$RANDOM-pw"
started=()   # the pids of what this script started
clients=()   # the pids of the FreeRDP clients the CLI started
failures=0

# The process and every process below it, children first.
tree() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        tree "$child"
    done
    echo "$1"
}

cleanup() {
    local victims=() pid
    for pid in "${clients[@]}"; do victims+=("$pid"); done
    for pid in "${started[@]}"; do victims+=($(tree "$pid")); done
    # What xrdp-sesman started for the throw-away user (its X server, the channel server).
    if id "$user" >/dev/null 2>&1; then
        victims+=($(pgrep -u "$user" 2>/dev/null))
    fi
    for pid in "${victims[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for _ in $(seq 30); do
        local alive=0
        for pid in "${victims[@]}"; do
            if kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid")" != Z ]; then alive=1; fi
        done
        [ "$alive" = 0 ] && break
        sleep 0.1
    done
    for pid in "${victims[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
    if id "$user" >/dev/null 2>&1; then
        # What the user's session left in /tmp: X server locks and sockets, session files.
        find /tmp /tmp/.X11-unix -maxdepth 1 -user "$user" -exec rm -rf {} + 2>/dev/null
        userdel -f "$user" >/dev/null 2>&1
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

listening() {
    (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null
}

free_port() {
    local port
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 40000))
        if ! listening 127.0.0.1 "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

wait_for() {  # SECONDS COMMAND...
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# xrdp asks xrdp-sesman at the port named in /etc/xrdp/sesman.ini, whatever file it is given;
# the private xrdp-sesman listens there, so no other may.
sesman_port=$(sed -n 's/^ListenPort=\([0-9]*\).*/\1/p' /etc/xrdp/sesman.ini | head -n 1)
sesman_port=${sesman_port:-3350}
if listening 127.0.0.1 "$sesman_port" || listening ::1 "$sesman_port"; then
    skip "an xrdp-sesman already listens on port $sesman_port"
fi
rdp_port=$(free_port) || skip "no free port"
display=
for d in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then
        display=$d
        break
    fi
done
[ -n "$display" ] || skip "no free X display"

# The private configuration: logs in the work folder, no syslog, one session type.
sed -e "s|^ListenPort=.*|ListenPort=$sesman_port|" \
    -e "s|^LogFile=.*|LogFile=$work/sesman.log|" \
    -e "s|^EnableSyslog=.*|EnableSyslog=false|" \
    /etc/xrdp/sesman.ini > "$work/sesman.ini"
awk '/^\[/ { keep = ($0 ~ /^\[(Globals|Logging|LoggingPerLogger|Channels|Xvnc)\]/) } keep' \
    /etc/xrdp/xrdp.ini |
    sed -e "0,/^port=/s|^port=.*|port=tcp://127.0.0.1:$rdp_port|" \
        -e "s|^fork=.*|fork=false|" \
        -e "s|^LogFile=.*|LogFile=$work/xrdp.log|" \
        -e "s|^EnableSyslog=.*|EnableSyslog=false|" > "$work/xrdp.ini"

useradd -M -d "$work/home" -s /bin/sh "$user" || skip "cannot add a user"
printf '%s:%s\n' "$user" "$password" | chpasswd || skip "cannot set the user's password"

timeout 200 Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
started+=($!)
timeout 200 xrdp-sesman -n -c "$work/sesman.ini" >"$work/sesman.out" 2>&1 &
started+=($!)
timeout 200 xrdp -n -c "$work/xrdp.ini" >"$work/xrdp.out" 2>&1 &
started+=($!)
wait_for 15 test -e "/tmp/.X11-unix/X$display" || { fail "Xvfb did not start"; exit 1; }
wait_for 15 listening 127.0.0.1 "$rdp_port" || {
    fail "xrdp did not listen"
    cat "$work/xrdp.out" "$work/sesman.out"
    exit 1
}
wait_for 15 eval 'listening 127.0.0.1 $sesman_port || listening ::1 $sesman_port' ||
    { fail "xrdp-sesman did not listen"; exit 1; }

mkdir -p "$work/Profiles" "$work/client-home"
printf '%s\n' "$password" | "$writer" "$work/Profiles" e2e "127.0.0.1:$rdp_port" "$user" 0 >/dev/null ||
    { fail "cannot write the account"; exit 1; }
printf '%s\n' "$wrong" | "$writer" "$work/Profiles" e2e-wrong "127.0.0.1:$rdp_port" "$user" 0 >/dev/null ||
    { fail "cannot write the account"; exit 1; }

# Starts account N with the CLI; sets `client` to the pid of the FreeRDP it started.
connect() {
    local n=$1 title=$2
    client=
    DISPLAY=":$display" HOME="$work/client-home" \
        timeout 60 "$cli" --profile "$work/Profiles" connect "$n" </dev/null ||
        { fail "quillona-cli connect $n failed"; return 1; }
    wait_for 5 eval 'client=$(pgrep -f -- "$work/Profiles/$title.rdp" | head -n 1); [ -n "$client" ]' ||
        { fail "FreeRDP did not start for account $n"; return 1; }
    clients+=("$client")
}

# No password anywhere in the process list or the client's environment while it runs.
check_secrecy() {
    # The list is taken first, so that the search itself is not in it.
    ps -eo args >"$work/ps.txt"
    if grep -F -q -e "$password" -e "$wrong" "$work/ps.txt"; then
        fail "a password shows in ps"
    fi
    if tr '\0' '\n' <"/proc/$client/environ" 2>/dev/null | grep -F -q -e "$password" -e "$wrong"; then
        fail "a password is in FreeRDP's environment"
    fi
    if [ -s "$work/Profiles/$1.rdp" ]; then
        fail "the connection file was not emptied"
    fi
}

stop_client() {
    kill -TERM "$client" 2>/dev/null
    wait_for 5 eval '! kill -0 "$client" 2>/dev/null || [ "$(ps -o stat= -p "$client")" = Z ]' ||
        kill -KILL "$client" 2>/dev/null
}

logged() {
    tail -n +"$1" "$work/xrdp.log" 2>/dev/null | grep -F -q "$2"
}

# The right password logs in.
if connect 1 e2e; then
    check_secrecy e2e
    if wait_for 30 logged 1 "login successful for user $user"; then
        echo "PASS: the right password logs in"
    else
        fail "no successful login in the xrdp log"
        tail -n 30 "$work/xrdp.log" "$work/sesman.log"
    fi
    check_secrecy e2e
    stop_client
fi

# A wrong password does not.
from=$(($(wc -l <"$work/xrdp.log") + 1))
if connect 2 e2e-wrong; then
    check_secrecy e2e-wrong
    if wait_for 30 logged "$from" "login failed for user $user"; then
        echo "PASS: a wrong password is refused"
    else
        fail "no failed login in the xrdp log"
        tail -n 30 "$work/xrdp.log"
    fi
    if logged "$from" "login successful"; then
        fail "a wrong password logged in"
    fi
    stop_client
fi

if [ "$failures" = 0 ]; then
    echo "e2e_rdp: 2 passed, 0 failed"
    exit 0
fi
echo "e2e_rdp: failures: $failures"
exit 1
