# The third-party libraries of the web build, sourced by tools/web/build: fetched as Debian
# source packages (the versions of the -dev packages the desktop build uses), built with
# emscripten once into a cache directory keyed by this file, the versions and the compiler.
# Everything here is linked by path: emscripten's own library ports download at build time.

# Source package and the installed binary package that gives its version.
web_library_packages=(
  "libsdl2 libsdl2-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "pixman libpixman-1-dev"
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "highway libhwy-dev"
  "pugixml libpugixml-dev"
  "nlohmann-json3 nlohmann-json3-dev"
)
# The threaded variant's flags (the single-thread one's lack -pthread).
web_library_cflags="-O2 -pthread"

# "source=version ..." of the installed -dev packages (the cache key's versions).
web_library_versions() {
  local entry src bin ver
  for entry in "${web_library_packages[@]}"; do
    read -r src bin <<<"$entry"
    ver=$(dpkg-query -W -f='${Version}' "$bin" 2>/dev/null) || {
      echo "web: $bin is not installed (tools/install-deps.sh installs it)" >&2
      return 1
    }
    printf '%s=%s\n' "$src" "$ver"
  done
}

# A private apt configuration whose sources are the deb-src twins of the machine's deb sources
# (the system's own apt state is left alone).
web_apt_config() {
  local dir=$1 f
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # One stanza per paragraph: keep those of Types deb, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$dir/src.sources"
  done
  : >"$dir/src.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$dir/src.list"
  done
  cat >"$dir/apt.conf" <<EOA
Dir::Etc::SourceList "$dir/src.list";
Dir::Etc::SourceParts "$dir/parts";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
Dir::State::status "/var/lib/dpkg/status";
APT::Sandbox::User "root";
EOA
  mkdir -p "$dir/parts"
  cp "$dir/src.sources" "$dir/parts/src.sources"
}

# Fetches SOURCE=VERSION into the current directory and checks every file against the hashes of
# apt's signed index; unpacks it into SOURCE/. A package whose Debian part cannot be fetched
# (seen with pixman) is unpacked from its checked original tarball alone.
web_fetch_source() {
  local spec=$1 src=${1%%=*} uris name hash got ok=1
  # The installed version, else (the mirror has moved on to a fix of it) the newest one.
  if ! uris=$(apt-get source --print-uris -qq "$spec" 2>/dev/null | grep "^'"); then
    echo "web: $spec is no longer offered; taking the newest $src" >&2
    spec=$src
    uris=$(apt-get source --print-uris -qq "$spec" | grep "^'") || {
      echo "web: apt knows no source package $src" >&2
      return 1
    }
  fi
  echo "$src $(printf '%s\n' "$uris" | sed -n "s/^'[^']*' ${src}_\([^ ]*\)\.dsc .*/\1/p")" >>built-versions
  apt-get source --download-only -qq "$spec" >/dev/null 2>&1 || true
  while read -r _ name _ hash; do
    hash=${hash#SHA256:}
    if [ ! -f "$name" ]; then
      case "$name" in *.orig.tar.*|*.dsc) echo "web: $name was not fetched" >&2; return 1 ;; esac
      ok=0
      continue
    fi
    got=$(sha256sum "$name" | cut -d' ' -f1)
    if [ "$got" != "$hash" ]; then
      echo "web: $name does not match apt's index" >&2
      return 1
    fi
  done <<<"$uris"
  rm -rf "$src"
  if [ $ok = 1 ]; then
    dpkg-source --no-check -x "$(printf '%s\n' "$uris" | awk '$2 ~ /\.dsc$/ {print $2}')" "$src" >/dev/null
  else
    echo "web: $spec: Debian's part is missing, building its original tarball" >&2
    mkdir "$src"
    tar xf "$(ls ./"${src}"_*.orig.tar.* | head -1)" -C "$src" --strip-components=1
  fi
}

# Builds every library into PREFIX/mt (threads on) and PREFIX/st (one thread: objects compiled
# with -pthread must never reach a page without shared memory, where their thread-local data
# would land on the program's constants). zlib and libpng, plain C without threads or
# thread-local data, are built once and installed into both. $jobs and $EM_CONFIG are set by the caller.
web_build_libraries() {
  local prefix=$1 work=$2 toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  local spec v
  for v in st mt; do mkdir -p "$prefix/$v/include" "$prefix/$v/lib"; done
  mkdir -p "$work/src" "$work/build"
  web_apt_config "$work/apt"
  (
    export APT_CONFIG=$work/apt/apt.conf
    apt-get update -qq -o APT::Get::List-Cleanup=0 >/dev/null
    cd "$work/src"
    for spec in $(web_library_versions); do web_fetch_source "$spec"; done
  )
  local s=$work/src b=$work/build
  # cmk NAME SOURCE VARIANT [cmake options]: configures, builds and installs into the variant's
  # prefix (and, for "both", into the other one too). With $seed set to the name of another
  # build of the same source, its configure checks' results are taken over (SDL's 300 checks
  # are each a compiler run: minutes on a small machine; the variants differ in none of them).
  cmk() {
    local name=$1 src=$2 variant=$3 f=$web_library_cflags seeding=()
    shift 3
    [ "$variant" = st ] && f=${f/-pthread/}
    local to=$prefix/${variant/both/mt}
    if [ -n "${seed:-}" ]; then
      grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$b/$seed/CMakeCache.txt" | grep -v '^CMAKE_\|/' |
        sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >"$b/$name.seed.cmake"
      seeding=(-C "$b/$name.seed.cmake")
    fi
    cmake "${seeding[@]}" -S "$src" -B "$b/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$f $extra" -DCMAKE_CXX_FLAGS="$f $extra" \
      -DCMAKE_INSTALL_PREFIX="$to" -DCMAKE_PREFIX_PATH="$to" \
      -DCMAKE_FIND_ROOT_PATH="$to" "$@" >"$b/$name.log" 2>&1 &&
      cmake --build "$b/$name" -j"$jobs" >>"$b/$name.log" 2>&1 &&
      cmake --install "$b/$name" >>"$b/$name.log" 2>&1 &&
      { [ "$variant" != both ] || cmake --install "$b/$name" --prefix "$prefix/st" >>"$b/$name.log" 2>&1; } ||
      { echo "web: building $name failed (log: $b/$name.log)" >&2; tail -20 "$b/$name.log" >&2; return 1; }
  }
  local extra=""
  # SDL and SDL_mixer: the threaded build first, the other one seeded from it.
  sdl() {
    local v seed=""
    for v in mt st; do
      local threads=ON
      [ $v = st ] && threads=OFF
      cmk sdl2-$v "$s/libsdl2" $v -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=$threads -DSDL_THREADS=$threads || return 1
      seed=sdl2-mt
    done
    seed=""
    for v in mt st; do
      cmk mixer-$v "$s/libsdl2-mixer" $v -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_WAVE=ON || return 1
      seed=mixer-mt
    done
  }
  # pixman's SSE2 and SSSE3 paths, compiled to SIMD128 through emscripten's SSE headers (the
  # game is built with -msimd128, so every browser that loads it has SIMD128). pixman asks cpuid
  # which paths the processor has: wasm has no cpuid, its answer is fixed at build time. Its SSE
  # sources include <mmintrin.h> without using MMX, a header emscripten does not have: an empty one.
  pixman_for_wasm() {
    patch -d "$s/pixman" -p1 --forward -s <<'EOP'
--- a/pixman/pixman-x86.c
+++ b/pixman/pixman-x86.c
@@ -77,6 +77,18 @@
 #define _PIXMAN_X86_64							\
     (defined(__amd64__) || defined(__x86_64__) || defined(_M_AMD64))
 
+#if defined (__EMSCRIPTEN__)
+
+/* WebAssembly has no cpuid: the SSE intrinsics are emscripten's, on SIMD128, which a module
+ * compiled with -msimd128 requires of every browser that loads it. */
+static cpu_features_t
+detect_cpu_features (void)
+{
+    return X86_MMX | X86_MMX_EXTENSIONS | X86_SSE | X86_SSE2 | X86_SSSE3;
+}
+
+#else
+
 static pixman_bool_t
 have_cpuid (void)
 {
@@ -204,6 +216,8 @@
     return features;
 }
 
+#endif /* __EMSCRIPTEN__ */
+
 #endif
 
 static pixman_bool_t
EOP
    mkdir -p "$b/pixman-include"
    : >"$b/pixman-include/mmintrin.h"
  }
  pixman() {
    local v=$1 f=$web_library_cflags simd="-msimd128 -I$b/pixman-include"
    [ "$v" = st ] && f=${f/-pthread/}
    mkdir -p "$b/pixman-$v"
    (cd "$b/pixman-$v" && CFLAGS="$f" SSE2_CFLAGS="$simd -msse2" SSSE3_CFLAGS="$simd -mssse3" \
      emconfigure "$s/pixman/configure" --host=wasm32-unknown-emscripten \
      --prefix="$prefix/$v" --disable-shared --enable-static --disable-openmp --disable-gtk \
      --disable-libpng --disable-timers --disable-mmx --enable-sse2 --enable-ssse3 >"$b/pixman-$v.log" 2>&1 &&
      emmake make -j"$jobs" -C pixman >>"$b/pixman-$v.log" 2>&1 &&
      emmake make -C pixman install >>"$b/pixman-$v.log" 2>&1 &&
      emmake make install-pkgconfigDATA >>"$b/pixman-$v.log" 2>&1) ||
      { echo "web: building pixman ($v) failed (log: $b/pixman-$v.log)" >&2; return 1; }
  }
  # SDL's configure is the long part: it runs beside the rest.
  sdl &
  local sdl=$!
  local rest=0
  (
    set -e
    # zlib's CMake wants win32/, which Debian's tarball drops: its own configure.
    cp -a "$s/zlib" "$b/zlib"
    (cd "$b/zlib" && CFLAGS="$web_library_cflags" emconfigure ./configure --static --prefix="$prefix/mt" >"$b/zlib.log" 2>&1 &&
      emmake make -j"$jobs" libz.a >>"$b/zlib.log" 2>&1 && emmake make install >>"$b/zlib.log" 2>&1 &&
      emmake make install prefix="$prefix/st" >>"$b/zlib.log" 2>&1) ||
      { echo "web: building zlib failed (log: $b/zlib.log)" >&2; exit 1; }
    pixman_for_wasm
    pixman mt
    pixman st
    cmk png "$s/libpng1.6" both -DZLIB_INCLUDE_DIR="$prefix/mt/include" \
      -DZLIB_LIBRARY="$prefix/mt/lib/libz.a" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF
    for v in mt st; do
      extra=-msimd128 cmk hwy-$v "$s/highway" $v -DBUILD_SHARED_LIBS=OFF -DHWY_ENABLE_TESTS=OFF \
        -DHWY_ENABLE_CONTRIB=OFF -DHWY_ENABLE_EXAMPLES=OFF -DBUILD_TESTING=OFF
      cmk pugixml-$v "$s/pugixml" $v -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
    done
    cmk json "$s/nlohmann-json3" both -DJSON_BuildTests=OFF -DJSON_Install=ON
  ) || rest=1
  wait $sdl || rest=1
  return $rest
}
