#!/usr/bin/python3
"""The fake download server: an FTP server on 127.0.0.1 serving one folder
read-only to one account.

    fake_ftp.py --root FOLDER --user NAME --password-file FILE
                [--port N] [--throttle BYTES_PER_SECOND] [--port-file FILE]

Port 0 (the default) takes a free port. Once listening, the port is printed
as "port N" on its own line (and written to --port-file when given). The
password is read from a file so that it never shows in a process list.
Runs until it is ended (SIGTERM or SIGINT).
"""
import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--port-file")
    args = parser.parse_args()

    with open(args.password_file, encoding="utf-8") as f:
        password = f.read().strip("\r\n")
    # Only what the server does, never what it was told: no account in the log.
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, os.path.abspath(args.root), perm="elr")

    class Handler(FTPHandler):
        # Names are bytes, as the download server keeps them (code page 949
        # as well as UTF-8): they reach the file system unchanged.
        unicode_errors = "surrogateescape"

        def push(self, s):
            super(FTPHandler, self).push(s.encode("utf8", "surrogateescape"))

    Handler.authorizer = authorizer
    Handler.banner = "fake download server"
    # A refused login is answered at once (tests try wrong passwords).
    Handler.auth_failed_timeout = 0
    Handler.passive_ports = None
    if args.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            pass

        Throttled.read_limit = args.throttle
        Throttled.write_limit = args.throttle
        Handler.dtp_handler = Throttled

    server = FTPServer(("127.0.0.1", args.port), Handler)
    port = server.socket.getsockname()[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(f"{port}\n")
        os.replace(tmp, args.port_file)
    print(f"port {port}", flush=True)

    def stop(*_):
        server.close_all()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
