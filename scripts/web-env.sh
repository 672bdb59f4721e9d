# Sourced by the web scripts: what Debian's emscripten needs to run offline.
# Debian's emscripten finds its JavaScript modules in Debian's node folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Never lock (and so never fill) emscripten's cache: that is how its network ports would sneak in.
export EM_FROZEN_CACHE=1
