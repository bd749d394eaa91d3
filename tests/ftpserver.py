# A pyftpdlib server for the FTP tests: one user whose home is ROOT, on
# loopback at a port the system picks, which is printed first. The password
# comes on stdin, so it never shows in a process list.
#
#   ftpserver.py ROOT USER MODE
#
# MODE makes the server behave as faulty servers do:
#   normal          a sound server
#   pasv-only       refuses EPSV and names an unreachable address for PASV
#   refuse-type-a   refuses TYPE A
#   drop-type-a     closes the connection on TYPE A
#   flood-greeting  greets with a multi-line reply that never ends
#   flood-line      answers STOR with one line that never ends
#   flood-reply     answers STOR with a multi-line reply that never ends
#   silent          answers nothing once logged in (after TYPE and PWD)
#   stall           takes the data of a STOR but never sends its final reply
#   code-000        answers CWD, MLST and SIZE with the code 000
#   code-099        the same with 099
#   pwd-unquoted    names the directory bare: 257 /site is the current directory
#   pwd-refused     refuses PWD with 550
#   throttled       takes the data of a STOR at 64 KB a second, steadily, through
#                   a small receive window, so the data waits at the sender as
#                   it does before a slow link
#   stall-data      takes 64 KB of the data of a STOR (same window), then reads no more
import logging
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, PassiveDTP
from pyftpdlib.servers import FTPServer

logging.basicConfig(level=logging.CRITICAL)
logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)

root, user, mode = sys.argv[1], sys.argv[2], sys.argv[3]
password = sys.stdin.readline().rstrip("\n")


class Endless:
    """A producer that never runs dry."""

    def __init__(self, first, chunk):
        self.first = first
        self.chunk = chunk

    def more(self):
        if self.first:
            data, self.first = self.first, b""
            return data
        return self.chunk


class SlowDTP(DTPHandler):
    """Reads a little every tick (throttled), or stops after 64 KB (stall-data)."""

    rate = 64 * 1024  # bytes a second
    tick = 0.05

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.ac_in_buffer_size = int(self.rate * self.tick)
        self._taken = 0
        self._pause = None

    def recv(self, buffer_size):
        chunk = super().recv(buffer_size)
        self._taken += len(chunk)
        if chunk and (mode == "throttled" or self._taken >= 65536):
            self.del_channel()
            if mode == "throttled":
                self._pause = self.ioloop.call_later(self.tick, self._resume, _errback=self.handle_error)
        return chunk

    def _resume(self):
        self._pause = None
        self.add_channel(events=self.ioloop.READ)

    def close(self):
        if self._pause is not None and not self._pause.cancelled:
            self._pause.cancel()
        super().close()


class SmallWindowPassiveDTP(PassiveDTP):
    """Data connections with a small receive buffer and segments of a real
    network's size (loopback's 64 KB segments would not fit that buffer)."""

    def listen(self, num):
        # Before the port is named to the client, so that its connection has them.
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 1400)
        return super().listen(num)


class Handler(FTPHandler):
    banner = "velk test server ready"

    def ftp_EPSV(self, line):
        if mode == "pasv-only":
            self.respond("502 Command not implemented.")
        else:
            FTPHandler.ftp_EPSV(self, line)

    def ftp_TYPE(self, line):
        if line.upper().startswith("A"):
            if mode == "refuse-type-a":
                self.respond("504 Type not implemented for that parameter.")
                return
            if mode == "drop-type-a":
                self.close()
                return
        FTPHandler.ftp_TYPE(self, line)

    def ftp_STOR(self, file, mode_="w"):
        if mode == "flood-line":
            self.push_with_producer(Endless(b"150 ", b"x" * 65536))
            return
        if mode == "flood-reply":
            self.push_with_producer(Endless(b"150-Here it comes\r\n", b" more of it\r\n" * 4096))
            return
        return FTPHandler.ftp_STOR(self, file, mode_)

    def ftp_PWD(self, line):
        if mode == "pwd-unquoted":
            self.respond("257 %s is the current directory." % self.fs.cwd)
            return
        if mode == "pwd-refused":
            self.respond("550 PWD not allowed.")
            return
        FTPHandler.ftp_PWD(self, line)

    def ftp_MLST(self, path):
        if mode in ("code-000", "code-099"):
            self.respond("250 type=file;size=1; " + path)  # one line, for the code to replace
            return
        return FTPHandler.ftp_MLST(self, path)

    def respond(self, resp, logfun=logging.debug):
        if mode == "flood-greeting" and resp.startswith("220"):
            self.push_with_producer(Endless(b"220-Welcome\r\n", b" and more\r\n" * 4096))
            return
        if mode == "stall" and resp.startswith("226"):
            return
        if mode in ("code-000", "code-099") and self._current_cmd in ("CWD", "MLST", "SIZE"):
            resp = mode[-3:] + resp[3:]
        FTPHandler.respond(self, resp, logfun)

    def pre_process_command(self, line, cmd, arg):
        self._current_cmd = cmd
        if mode == "silent" and self.authenticated and cmd not in ("TYPE", "PWD"):
            return
        FTPHandler.pre_process_command(self, line, cmd, arg)

    _current_cmd = ""


auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = auth
if mode in ("throttled", "stall-data"):
    Handler.dtp_handler = SlowDTP
    Handler.passive_dtp = SmallWindowPassiveDTP
if mode == "pasv-only":
    Handler.masquerade_address = "192.0.2.1"

server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
