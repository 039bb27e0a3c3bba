#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real Remote Desktop start on loopback: xrdp and xrdp-sesman with a private configuration,
# a throw-away user, and `quillona-cli connect` starting FreeRDP under Xvfb. The login must
# succeed with the right password and fail with a wrong one, and no password may show in the
# process list while FreeRDP runs. xrdp wants the credentials it is given to be right, so that
# FreeRDP fails with a wrong password: `connect --wait` then ends with the failure's line. With
# the program given, its window does the same: an account selected through the find box and
# started with 连接 logs in, and the wrong one brings the failure message. Every process started
# here is bounded by `timeout` and stopped by its pid; the user and the folder go at the end.
# QUILLONA_E2E_DISPLAYS lists the X display numbers it may take (by default 90 to 140).
#
# usage: e2e_rdp.sh QUILLONA_CLI ACCOUNT_WRITER [QUILLONA]      exit 77: skipped
set -u

cli=$1
writer=$2
quillona=${3:-}

skip() {
    echo "SKIP: $*"
    exit 77
}

[ "$(id -u)" = 0 ] || skip "needs root (a throw-away user, and xrdp-sesman authenticates it)"
for program in xrdp xrdp-sesman xfreerdp Xvfb useradd userdel chpasswd timeout ps pgrep; do
    command -v "$program" >/dev/null 2>&1 || skip "$program is not installed"
done
[ -r /etc/xrdp/xrdp.ini ] && [ -r /etc/xrdp/sesman.ini ] || skip "xrdp has no configuration"
if [ -n "$quillona" ]; then
    command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed"
fi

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
for d in ${QUILLONA_E2E_DISPLAYS:-$(seq 90 140)}; do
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
        -e "s|^EnableSyslog=.*|EnableSyslog=false|" \
        -e "s|^#*require_credentials=.*|require_credentials=true|" > "$work/xrdp.ini"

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

# connect --wait: the wrong password ends FreeRDP, and the command with it, with the failure's
# line and the client's exit code.
DISPLAY=":$display" HOME="$work/client-home" \
    timeout 60 "$cli" --profile "$work/Profiles" connect --wait 2 </dev/null >"$work/wait.out" 2>"$work/wait.err"
status=$?
if [ "$status" != 0 ] && [ "$status" != 124 ] && grep -q '^远程桌面连接失败：' "$work/wait.err"; then
    echo "PASS: connect --wait ends with the failure ($status): $(cat "$work/wait.err")"
else
    fail "connect --wait gave $status: $(cat "$work/wait.err")"
fi
if grep -F -q -e "$password" -e "$wrong" "$work/wait.err" "$work/wait.out"; then
    fail "a password shows in the failure's line"
fi

# The program's window: through the find box and 连接.
if [ -n "$quillona" ]; then
    cp "$quillona" "$work/quillona"  # its Profiles folder is the one beside it
    "$cli" --profile "$work/Profiles" check 1 on >/dev/null  # 连接 is on
    DISPLAY=":$display" HOME="$work/client-home" QT_QPA_PLATFORM=xcb \
        timeout 150 "$work/quillona" </dev/null >"$work/program.log" 2>&1 &
    started+=($!)
    export DISPLAY=":$display"
    window=$(timeout 20 xdotool search --sync --name 'Corvane' | head -n 1)
    [ -n "$window" ] || { fail "the program's window did not come"; exit 1; }

    # Ctrl+F, the text (the row it finds is selected), Escape, then 连接 by its key, Alt+P.
    start_from_window() {
        xdotool windowfocus --sync "$window" 2>/dev/null
        sleep 0.3
        xdotool key ctrl+f
        local box
        box=$(timeout 10 xdotool search --sync --onlyvisible --name '查找账号' | head -n 1)
        [ -n "$box" ] || { fail "the find box did not come"; return 1; }
        xdotool windowfocus --sync "$box" 2>/dev/null
        sleep 0.3
        xdotool key ctrl+a
        xdotool type --delay 30 "$1"
        sleep 0.3
        xdotool key Escape
        sleep 0.3
        xdotool windowfocus --sync "$window" 2>/dev/null
        sleep 0.3
        xdotool key alt+p
    }
    before=$(pgrep -d ' ' -f -- "$work/Profiles/e2e.rdp")
    from=$(($(wc -l <"$work/xrdp.log") + 1))
    start_from_window "e2e"
    client=
    wait_for 10 eval 'client=$(pgrep -n -f -- "$work/Profiles/e2e.rdp"); [ -n "$client" ] && [[ " $before " != *" $client "* ]]' ||
        client=
    if [ -z "$client" ]; then
        fail "the window started no FreeRDP"
    else
        clients+=("$client")
        if wait_for 30 logged "$from" "login successful for user $user"; then
            echo "PASS: the window's 连接 logs in"
        else
            fail "no successful login in the xrdp log after the window's 连接"
        fi
        stop_client
    fi

    from=$(($(wc -l <"$work/xrdp.log") + 1))
    # The client stopped above failed too, as the program may tell: only what comes after counts.
    sleep 1
    told=$(grep -c '^远程桌面连接失败：' "$work/program.log")
    start_from_window "wrong"
    wait_for 10 eval 'pgrep -f -- "$work/Profiles/e2e-wrong.rdp" >/dev/null' ||
        fail "the window did not start the account it found"
    if wait_for 40 eval '[ "$(grep -c "^远程桌面连接失败：" "$work/program.log")" -gt "$told" ]' &&
        wait_for 5 eval 'xdotool search --onlyvisible --name "^Quillona\$" >/dev/null'; then
        echo "PASS: the window tells the failure: $(grep '^远程桌面连接失败：' "$work/program.log" | tail -n 1)"
    else
        fail "the window told no failure"
        tail -n 20 "$work/program.log"
    fi
    if grep -F -q -e "$password" -e "$wrong" "$work/program.log"; then
        fail "a password shows in the program's log"
    fi
    if ! logged "$from" "login failed for user $user"; then
        fail "the wrong password was not refused by xrdp"
        tail -n 30 "$work/program.log" "$work/xrdp.log"
    fi
fi

if [ "$failures" = 0 ]; then
    echo "e2e_rdp: passed, 0 failed"
    exit 0
fi
echo "e2e_rdp: failures: $failures"
exit 1
