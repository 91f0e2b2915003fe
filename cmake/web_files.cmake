# cmake/web_files.cmake - writes the browser page's files.json and its service worker (cmake -P).
#
# -DDIR=the page's folder -DVERSION=the game's version -DFILES=the page's files -DWORKER=sw.js to fill in.
# files.json tells the page each file's size (for the loading bar, and to notice a stale copy); the
# service worker keeps them all under one name made of the version and a digest of every file.
set(entries "")
set(names "")
set(digests "")
foreach(name ${FILES})
  file(SIZE ${DIR}/${name} size)
  file(SHA256 ${DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND entries "    {\"name\": \"${name}\", \"size\": ${size}}")
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 12 build)
string(REPLACE ";" ",\n" entries "${entries}")
file(WRITE ${DIR}/files.json "{\n  \"version\": \"${VERSION}\",\n  \"build\": \"${build}\",\n  \"files\": [\n${entries}\n  ]\n}\n")
list(APPEND names "\"files.json\"")
string(REPLACE ";" ", " names "${names}")
set(GLOOMFEN_CACHE "gloomfen-${VERSION}-${build}")
set(GLOOMFEN_FILES "[${names}]")
configure_file(${WORKER} ${DIR}/sw.js @ONLY)
