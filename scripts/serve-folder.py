#!/usr/bin/env python3
# scripts/serve-folder.py FOLDER PORT_FILE - serves FOLDER over plain HTTP on 127.0.0.1, as any
# static file server would, on a free port it writes to PORT_FILE; each request is logged on stderr.
import functools
import http.server
import sys

handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2], "w") as port_file:
    port_file.write(str(server.server_address[1]))
server.serve_forever()
