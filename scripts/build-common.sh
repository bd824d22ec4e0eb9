# Sourced by play.sh and test.sh: a job count that fits the machine, and configure and build steps
# that keep their output for when it matters.
#
# $jobs: CMAKE_BUILD_PARALLEL_LEVEL when set; otherwise the CPUs this process may use (its CPU
# affinity and, in a container, its CPU quota), at most one job per 1.5 GiB of available memory (a
# sanitizer build's compiler takes about 1 GiB on the largest files), at least 1.
tw_pick_jobs() {
    local cpus mem_kb by_mem quota period
    cpus=$(nproc 2>/dev/null || echo 1)
    if [ -r /sys/fs/cgroup/cpu.max ]; then
        read -r quota period </sys/fs/cgroup/cpu.max || true
        if [ "${quota:-max}" != max ] && [ "${period:-0}" -gt 0 ]; then
            quota=$(((quota + period - 1) / period))
            [ "$quota" -lt "$cpus" ] && cpus=$quota
        fi
    fi
    mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
    by_mem=$((mem_kb / 1572864))
    jobs=$cpus
    [ "$by_mem" -lt "$jobs" ] && jobs=$by_mem
    [ "$jobs" -lt 1 ] && jobs=1
    if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
        jobs=$CMAKE_BUILD_PARALLEL_LEVEL
        jobs_why="CMAKE_BUILD_PARALLEL_LEVEL"
    else
        jobs_why="$cpus CPUs, $((mem_kb / 1048576)) GiB free"
    fi
}
tw_pick_jobs

# tw_configure DIR CMAKE_ARGS...: configures quietly; the output stays in DIR/configure.log and is
# shown when configuring fails.
tw_configure() {
    local dir=$1
    shift
    mkdir -p "$dir"
    if ! cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        echo "configuring $dir failed; the output above is kept in $dir/configure.log"
        return 1
    fi
}

# tw_build DIR BUILD_ARGS...: builds with $jobs jobs. In a terminal Ninja shows its one-line
# progress; elsewhere (CI, a pipe) the output goes to DIR/build.log and is shown when the build fails.
tw_build() {
    local dir=$1
    shift
    if [ -t 1 ]; then
        cmake --build "$dir" -j "$jobs" "$@"
        return
    fi
    if ! cmake --build "$dir" -j "$jobs" "$@" >"$dir/build.log" 2>&1; then
        if grep -q '^FAILED: ' "$dir/build.log"; then sed -n '/^FAILED: /,$p' "$dir/build.log"; else cat "$dir/build.log"; fi
        echo "building $dir failed; the whole output is in $dir/build.log"
        return 1
    fi
}
