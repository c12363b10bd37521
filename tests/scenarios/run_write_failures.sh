#!/usr/bin/env bash
# Runs nurva-headless as a batch scheduler or a shell runs it, where writes fail in a real process
# (not one that set its own signals, as the unit tests do), and checks what the run says and its exit
# status. The console files never stay behind.
#
#   run_write_failures.sh HEADLESS WORK_DIR CASE
#
# CASE:
#   log_size_limit         a log under a file-size limit (ulimit -f): its lost lines are said at the
#                          first and again at the stop, the script runs to its end, exit status 2
#   save_size_limit        a SAVE past the limit fails with its reason, the old file is kept, the
#                          session goes on, exit status 0
#   log_pipe_reader_gone   a log onto a named pipe whose reader goes away: "BROKEN PIPE", to the end, 2
#   echo_pipe_reader_gone  the same for an output echo
#   transcript_full        standard output on a full device: said once on standard error, exit status 2
#   transcript_pipe_closed standard output into a pipe whose reader leaves ("| head"): the run ends as
#                          a filter's, by SIGPIPE (status 141), with nothing on standard error
#   transcript_closed_stdin_script   standard output closed, the script on standard input (a daemon
#                          or a cron job that closed its descriptors): the transcript fails as on a
#                          full device (no file opened later takes descriptor 1), exit status 2
#   transcript_closed_stdin_and_stdout  the same with standard input closed too, the script named
#   transcript_closed_stdout_stderr     standard output and error closed: exit status 2, quietly
set -u
headless=${1:?HEADLESS} work=${2:?WORK_DIR} case=${3:?CASE}
# Without the program no run would feed the pipe readers below: said at once.
[ -x "$headless" ] || { echo "$case: no program $headless"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

failures=0
fail() {
  echo "$case: $*"
  failures=1
}
# TIME lines, each answered by one line of output.
times() { for ((i = 1; i <= $1; ++i)); do echo "time $i"; done; }
expect_count() {  # TEXT COUNT FILE
  local n
  n=$(grep -cF -- "$1" "$3")
  [ "$n" = "$2" ] || fail "\"$1\" $n times in $3 (expected $2)"
}
expect_status() {  # GOT EXPECTED
  [ "$1" = "$2" ] || fail "exit status $1 (expected $2)"
}
# A reader that takes a few bytes of the named pipe and goes away, as a closed log viewer does. It
# holds the pipe open (read and write, so that it never waits for a writer) before the run starts.
start_reader() {
  rm -f pipe && mkfifo pipe
  (exec 3<>pipe && exec head -c 10 <&3 >/dev/null) &
  reader=$!
  for ((i = 0; i < 1200; ++i)); do
    [ -e /proc/$reader/fd/3 ] && return
    sleep 0.05
  done
  fail "the reader did not open the pipe"
}
# The reader ends once it has taken its bytes; one that never gets them (the run wrote none) is
# ended after a minute, however loaded the machine, and said.
wait_reader() {
  for ((i = 0; i < 1200; ++i)); do
    kill -0 "$reader" 2>/dev/null || { wait "$reader"; return; }
    sleep 0.05
  done
  kill "$reader" 2>/dev/null
  wait "$reader"
  fail "the reader took nothing from the pipe"
}
case $case in
  log_size_limit)
    { printf 'switch\nlog on big.log\nreturn\n'; times 200; echo stop; } > run.cmd
    (ulimit -f 1 && exec timeout 60 "$headless" run.cmd < /dev/null 2> err.txt) | cat > out.txt
    expect_status "${PIPESTATUS[0]}" 2
    expect_count "+++ERROR IN WRITING FILE: big.log" 1 out.txt
    expect_count "+++REASON: FILE TOO LARGE+++" 2 out.txt
    expect_count "+++FILE NOT WRITTEN WHOLE: big.log" 1 out.txt
    grep -q "time 200" out.txt || fail "the script did not run to its end: $(tail -n 2 out.txt)"
    ;;
  save_size_limit)
    cat > run.cmd <<'EOF'
aqui
perm 10
thic 10
base 0
retu
give
unif 1 0
retu
refe
0 1000 50
retu
well
give
0 0 100 0.2
retu
solv
save
s
m.sol
yes
r
time 7
stop
EOF
    echo "old contents" > m.sol
    (ulimit -f 1 && exec timeout 60 "$headless" run.cmd < /dev/null 2> err.txt) | cat > out.txt
    expect_status "${PIPESTATUS[0]}" 0
    grep -q "FILE TOO LARGE" out.txt || fail "no reason given for the failed save: $(grep -F '+++' out.txt)"
    [ "$(cat m.sol)" = "old contents" ] || fail "m.sol was not kept"
    grep -q "time 7" out.txt || fail "the session did not go on after the save: $(tail -n 2 out.txt)"
    ;;
  log_pipe_reader_gone | echo_pipe_reader_gone)
    if [ "$case" = log_pipe_reader_gone ]; then open="log on pipe"; else open="output echo on pipe"; fi
    { printf 'switch\n%s\nyes\nreturn\n' "$open"; times 2000; echo stop; } > run.cmd
    start_reader
    timeout 60 "$headless" run.cmd < /dev/null > out.txt 2> err.txt
    expect_status $? 2
    wait_reader
    expect_count "+++ERROR IN WRITING FILE: pipe" 1 out.txt
    expect_count "+++REASON: BROKEN PIPE+++" 2 out.txt
    expect_count "+++FILE NOT WRITTEN WHOLE: pipe" 1 out.txt
    grep -q "time 2000" out.txt || fail "the script did not run to its end: $(tail -n 2 out.txt)"
    ;;
  transcript_full)
    { times 3; echo stop; } > run.cmd
    timeout 60 "$headless" run.cmd < /dev/null > /dev/full 2> err.txt
    expect_status $? 2
    [ "$(cat err.txt)" = "nurva-headless: cannot write the transcript to standard output: No space left on device" ] ||
      fail "standard error: $(cat err.txt)"
    ;;
  transcript_pipe_closed)
    # More than a pipe holds, so that the run is still writing when the reader leaves.
    { times 3000; echo stop; } > run.cmd
    timeout 60 "$headless" run.cmd < /dev/null 2> err.txt | head -n 1 > first.txt
    expect_status "${PIPESTATUS[0]}" 141
    [ -s err.txt ] && fail "standard error: $(head -c 300 err.txt)"
    [ -s first.txt ] || fail "no first line"
    ;;
  transcript_closed_stdin_script | transcript_closed_stdin_and_stdout | transcript_closed_stdout_stderr)
    { times 3; echo stop; } > run.cmd
    case $case in
      transcript_closed_stdin_script) timeout 60 "$headless" < run.cmd >&- 2> err.txt ;;
      transcript_closed_stdin_and_stdout) timeout 60 "$headless" run.cmd <&- >&- 2> err.txt ;;
      transcript_closed_stdout_stderr) timeout 60 "$headless" < run.cmd >&- 2>&- ;;
    esac
    expect_status $? 2
    if [ "$case" != transcript_closed_stdout_stderr ]; then
      [ "$(cat err.txt)" = "nurva-headless: cannot write the transcript to standard output: Bad file descriptor" ] ||
        fail "standard error: $(cat err.txt)"
    fi
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
left=$(ls | grep CONtmp)
[ -z "$left" ] || fail "console files left: $left"
exit $failures
