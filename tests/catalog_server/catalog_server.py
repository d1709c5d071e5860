#!/usr/bin/env python3
"""A catalog server of our own for the manager's network tests, on the loopback interface only.

catalog_server.py --port-file FILE [--installer EXE]

Binds 127.0.0.1 on a free port and writes the port to FILE once it listens. Serves the catalog
under /manager/ in the state of the current scenario, screenshots under /shots/, installers under
/installers/ (the given test installer followed by a trailer that tells it what to install) and
bodies of given sizes under /bodies/. Screenshots are the picture CATALOG_TEST_SHOT names when that
is set, else a few bytes that only begin and end like a JPEG. Takes the form posts of the contact
form, the vote, the poll results and, as the site server, the newsletter subscription. Faults:
redirects with and without Location, 404, 500, a stalled reply, a reply cut off mid-body, empty
replies (the catalog's and a screenshot), malformed XML, missing attributes, hostile file names,
an entry naming a program that is no screensaver or the manager itself, an entry that names a key
of Windows (the commands run at logon) and a command as its version, an entry whose screenshot is
no picture by its name or by its bytes, such a refused entry in the middle of the list
("refused-middle"), a catalog of many entries with large screenshots, an entry
announcing an endless installer as "inf" bytes, a Content-Length of more digits than a count holds and one that is no number,
replies without end and replies larger than any the manager takes (the catalog's, the form posts'
and the installers'), an installer that is no program, an installer ("held") that runs until the
test sets the event the trailer names (HELD_EVENT), and for the form posts each subscription
answer, near-miss answers, empty answers, answers held until the test lets them go, and 500.

Control (never logged): GET /_control/scenario/<name>, /_control/log (the request log, one
request per line: method, path, then tab-separated User-Agent, Content-Type and the body, each
escaped), /_control/clear, /_control/release (lets one form answer held under "replies-held" go,
the one held now or the next; setting a scenario forgets the releases not yet taken).
"""
import argparse
import http.server
import os
import socketserver
import sys
import threading
import time
import urllib.parse

OLD = "2006-01-01 00:00:00"
NEW = "2007-02-02 10:00:00"
TRAILER = b"ZFAKEINSTALL:"
# What an installer that is no program holds.
NOT_A_PROGRAM = b"This is not a program.\r\n" * 64
# A reply "without end" stops by itself after this many bytes or seconds.
ENDLESS_BYTES = 96 * 1048576
ENDLESS_SECONDS = 60
# Larger than any catalog file or form reply the manager takes.
OVERSIZED_BYTES = 5 * 1048576
# A held form answer goes by itself after this many seconds, so that a test that never lets it go
# fails on its own timeout instead of leaving the server's thread waiting for good.
HELD_SECONDS = 30
# A reply that its handler has already written itself.
HANDLED = (None, None)
# The event that the installer "held" waits on (30 s at most) before it ends; named for the
# server's port, so that tests run side by side hold their own installers.
HELD_EVENT = "catalog_test_held_installer_%d"
# The scenarios of what the manager stores: a news and a poll reply each with a large subtree deep
# inside, a screenshot that comes slowly, one cut off, one that is a metafile, and many large ones.
STORE_SCENARIOS = ("deep-news", "slow-shot", "cut-shot", "metafile-shot", "many-shots")
# "many-shots": this many new entries, each with a screenshot of this many bytes.
MANY_SHOTS = 60
LARGE_SHOT_BYTES = 3900000
# The first bytes of a placeable Windows metafile, which the picture loader would play.
METAFILE = b"\xd7\xcd\xc6\x9a" + bytes(18) + b"\x01\x00\x09\x00\x00\x03" + bytes(64)
SLOW_SHOT_PIECES = 16
DEEP_LEVELS = 60
DEEP_LEAVES = 20000
# The form posts and the replies the server gives them when all is well.
RESULTS = ('<?xml version="1.0"?>\n<Poll id="12" question="Which falls do you like best?">\n'
           ' <Case id="1" label="Fresh Falls" part="52.5"/>\n'
           ' <Case id="2" label="The Changed Falls of the North" part="35"/>\n'
           ' <Case id="3" label="Kept" part="12.5"/>\n</Poll>\n')
FORMS = {"/manager/contact/index.html": "Done", "/manager/vote/": "OK", "/manager/vote/view.html": RESULTS,
         "/subscribe_manager.php": "200"}
# Near misses: what a broken or changed server might say instead.
BAD_FORM_REPLIES = {"/manager/contact/index.html": "Done\r\n", "/manager/vote/": "ok",
                    "/manager/vote/view.html": "<html><body>Results are closed</body></html>",
                    "/subscribe_manager.php": "201"}


def deep_reply(root, item, attributes=""):
    """A valid reply: one item, then a subtree DEEP_LEVELS deep with DEEP_LEAVES leaves at its
    bottom (about 2 MB, under the manager's reply limit and its nesting limit)."""
    leaves = "".join('<leaf n="%d" text="%s"/>' % (n, "x" * 64) for n in range(DEEP_LEAVES))
    opening = "".join('<deep level="%d">' % level for level in range(DEEP_LEVELS))
    return '<?xml version="1.0"?>\n<%s%s>%s%s%s%s</%s>\n' % (
        root, attributes, item, opening, leaves, "</deep>" * DEEP_LEVELS, root)


class State:
    def __init__(self, installer):
        self.lock = threading.Lock()
        self.scenario = "update"
        self.log = []
        self.releases = threading.Semaphore(0)
        self.installer = installer


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "CatalogTest/1.0"

    def log_message(self, fmt, *args):
        pass

    # ---- plumbing ---------------------------------------------------------------------------
    def host(self):
        return self.headers.get("Host", "127.0.0.1:%d" % self.server.server_address[1])

    def base(self):
        return "http://" + self.host()

    def send_body(self, status, body, content_type="text/xml", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def record(self, body):
        with self.server.state.lock:
            self.server.state.log.append("%s %s\t%s\t%s\t%s" % (
                self.command, self.path, escape(self.headers.get("User-Agent", "")),
                escape(self.headers.get("Content-Type", "")), escape(body)))

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        return self.rfile.read(length).decode("latin-1") if length else ""

    def do_GET(self):
        self.dispatch("")

    def do_POST(self):
        self.dispatch(self.read_body())

    def dispatch(self, body):
        path = urllib.parse.urlsplit(self.path).path
        if path.startswith("/_control/"):
            return self.control(path[len("/_control/"):])
        self.record(body)
        with self.server.state.lock:
            scenario = self.server.state.scenario
        reply = self.fault(scenario, path)
        if reply is None:
            reply = self.content(scenario, path)
        if reply is None:
            return self.send_body(404, b"<html>Not found</html>", "text/html")
        if reply is HANDLED:
            return None
        status, data = reply[0], reply[1]
        extra = reply[2] if len(reply) > 2 else ()
        self.send_body(status, data if isinstance(data, bytes) else data.encode("latin-1"), extra=extra)

    def control(self, command):
        state = self.server.state
        with state.lock:
            if command.startswith("scenario/"):
                state.scenario = command[len("scenario/"):]
                state.releases = threading.Semaphore(0)
                text = "ok"
            elif command == "log":
                text = "\n".join(state.log) + ("\n" if state.log else "")
            elif command == "clear":
                state.log = []
                text = "ok"
            elif command == "release":
                state.releases.release()
                text = "ok"
            else:
                text = "?"
        self.send_body(200, text.encode("latin-1"), "text/plain")

    # ---- the catalog ------------------------------------------------------------------------
    def installer_bytes(self, ident, version):
        with open(self.server.state.installer, "rb") as f:
            program = f.read()
        trailer = "filename=%s.scr;key=Software\\Quillmark Test\\%s;version=%s;" % (ident, ident, version)
        if ident == "held":
            trailer += "hold=%s;" % (HELD_EVENT % self.server.server_address[1])
        return program + TRAILER + trailer.encode("latin-1")

    def entry(self, ident, version, **override):
        size = len(self.installer_bytes(ident, version))
        attributes = [("ident", ident), ("version", version), ("title", ident.capitalize() + " Falls"),
                      ("filename", ident + ".scr"),
                      ("install_href", self.base() + "/installers/%s.exe" % ident),
                      ("install_size", str(size)),
                      ("screenshot_filename", ident + ".jpg"),
                      ("screenshot_href", self.base() + "/shots/%s.jpg" % ident),
                      ("description", "The %s screensaver" % ident),
                      ("register_path", "HKLM\\Software\\Quillmark Test\\" + ident)]
        attributes = [(k, override.pop(k, v)) for k, v in attributes if override.get(k, v) is not None]
        text = " ".join('%s="%s"' % (k, v) for k, v in attributes)
        return "<?xml version=\"1.0\"?>\n<Screensaver %s/>\n" % text

    def content(self, scenario, path):
        version = "0.103" if scenario.startswith("manager-") else "0.102"
        if path == "/manager/xml/main.xml":
            return 200, ('<?xml version="1.0"?>\n<Main version="%s" LMD="%s">\n <Screensavers LMD="%s"/>\n'
                         ' <News LMD="%s"/>\n <Poll LMD="%s"/>\n</Main>\n' % (version, NEW, NEW, NEW, NEW))
        if path == "/manager/xml/screensavers.xml":
            return 200, ('<?xml version="1.0"?>\n<Screensavers>\n'
                         ' <Screensaver ident="fresh" LMD="%s" title="Fresh Falls"/>\n'
                         ' <Screensaver ident="changed" LMD="%s" title="Changed Falls"/>\n'
                         ' <Screensaver ident="kept" LMD="%s" title="Kept Falls"/>\n'
                         '</Screensavers>\n' % (NEW, NEW, OLD))
        if path == "/manager/xml/screensavers/fresh.xml":
            if scenario == "missing-attribute":
                return 200, self.entry("fresh", "2.0", filename=None)
            if scenario == "hostile-name":
                return 200, self.entry("fresh", "2.0", screenshot_filename="..\\..\\evil.jpg")
            if scenario == "program-name":
                return 200, self.entry("fresh", "2.0", filename="notepad.exe")
            if scenario == "self-name":
                return 200, self.entry("fresh", "2.0", filename="QUILLM~1.SCR")
            if scenario == "run-key":
                return 200, self.entry("fresh", "cmd /c calc.exe",
                                       register_path="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run")
            if scenario == "url-shot":
                return 200, self.entry("fresh", "2.0", screenshot_filename="fresh.url")
            if scenario == "endless-size":
                return 200, self.entry("fresh", "2.0", install_href=self.base() + "/installers/endless.exe",
                                       install_size="inf")
            return 200, self.entry("fresh", "2.0")
        if path == "/manager/xml/screensavers/changed.xml":
            if scenario == "refused-middle":
                return 200, self.entry("changed", "1.1", filename="notepad.exe")
            return 200, self.entry("changed", "1.1")
        if path == "/manager/xml/screensavers/kept.xml":
            return 200, self.entry("kept", "1.0")
        if path == "/manager/xml/screensavers/held.xml":
            return 200, self.entry("held", "2.0")
        if path == "/manager/xml/news.xml":
            return 200, ('<?xml version="1.0"?>\n<News>\n <Piece date="2007-02-02" text="Fresh Falls is out"'
                         ' href="%s/news/1" type="new_ss"/>\n</News>\n' % self.base())
        if path == "/manager/xml/poll.xml":
            return 200, ('<?xml version="1.0"?>\n<Poll id="12" question="Which falls?" idanswer="">\n'
                         ' <Case id="1" label="Fresh"/>\n <Case id="2" label="Changed"/>\n</Poll>\n')
        if path.startswith("/shots/") and path.endswith(".jpg"):
            shot = os.environ.get("CATALOG_TEST_SHOT")
            if shot:
                with open(shot, "rb") as f:
                    return 200, f.read()
            return 200, b"\xff\xd8\xff\xe0 test screenshot of " + path.encode() + b"\xff\xd9"
        if path == "/manager/download/latest/":
            if scenario == "manager-not-a-program":
                return 200, NOT_A_PROGRAM
            if scenario == "manager-endless":
                return self.endless()
            return 200, self.installer_bytes("manager", "0.103")
        if path.startswith("/installers/") and path.endswith(".exe"):
            ident = path[len("/installers/"):-len(".exe")]
            if ident == "slow":
                return self.slow(self.installer_bytes("slow", "1.0"))
            if ident == "cut":
                return self.cut(self.installer_bytes("cut", "1.0"))
            if ident == "offhost":
                port = self.server.server_address[1]
                return 302, b"", [("Location", "http://localhost:%d/installers/fresh.exe" % port)]
            if ident == "samehost":
                return 302, b"", [("Location", "/installers/fresh.exe")]
            if ident == "notaprogram":
                return 200, NOT_A_PROGRAM
            if ident == "endless":
                return self.endless()
            return 200, self.installer_bytes(ident, "2.0")
        if path in FORMS and self.command == "POST":
            return 200, FORMS[path]
        if path == "/bodies/overlong-length":
            return self.stated_length("9" * 24)
        if path == "/bodies/damaged-length":
            return self.stated_length("11abc")
        if path.startswith("/bodies/"):
            size = {"0": 0, "4096": 4096, "1m": 1048576}.get(path[len("/bodies/"):])
            if size is not None:
                return 200, bytes((i * 7) & 255 for i in range(size))
        return None

    def fault(self, scenario, path):
        if path in FORMS and self.command == "POST":
            return self.form_fault(scenario, path)
        if scenario in STORE_SCENARIOS:
            return self.store_fault(scenario, path)
        if scenario == "empty-shot" and path == "/shots/fresh.jpg":
            return 200, b""
        if path != "/manager/xml/main.xml":
            return None
        if scenario == "redirect-loop":
            return 302, b"", [("Location", "/manager/xml/main.xml")]
        if scenario == "redirect-no-location":
            return 302, b"", [("Content-Location", "/manager/xml/main.xml")]
        if scenario == "not-found":
            return 404, b"<html>Not here</html>"
        if scenario == "server-error":
            return 500, b"<html>Broken</html>"
        if scenario == "malformed":
            return 200, '<?xml version="1.0"?>\n<Main version="0.102" LMD="%s"><Screensavers LMD=' % NEW
        if scenario == "empty":
            return 200, b""
        if scenario == "cut":
            return self.cut(self.content("update", path)[1].encode())
        if scenario == "stall":
            return self.stall()
        if scenario == "endless":
            return self.endless()
        if scenario == "oversized":
            return 200, b" " * OVERSIZED_BYTES
        return None

    def form_fault(self, scenario, path):
        if scenario == "replies-held":
            with self.server.state.lock:
                releases = self.server.state.releases
            releases.acquire(timeout=HELD_SECONDS)
            return None
        if scenario == "subscribe-300" and path == "/subscribe_manager.php":
            return 200, "300"
        if scenario == "subscribe-304" and path == "/subscribe_manager.php":
            return 200, "304"
        if scenario == "replies-bad":
            return 200, BAD_FORM_REPLIES[path]
        if scenario == "replies-empty":
            return 200, b""
        if scenario == "replies-error":
            return 500, b"<html>Broken</html>"
        if scenario == "replies-endless":
            return self.endless()
        if scenario == "replies-oversized":
            return 200, b" " * OVERSIZED_BYTES
        return None

    def store_fault(self, scenario, path):
        if scenario == "deep-news" and path == "/manager/xml/news.xml":
            return 200, deep_reply("News", '<Piece date="2007-02-02" text="Fresh Falls is out" href="%s/news/1" '
                                   'type="new_ss"/>' % self.base())
        if scenario == "deep-news" and path == "/manager/xml/poll.xml":
            return 200, deep_reply("Poll", '<Case id="1" label="Fresh"/>', ' id="12" question="Which falls?"')
        if scenario == "slow-shot" and path == "/shots/fresh.jpg":
            return self.trickle(self.content(scenario, path)[1], SLOW_SHOT_PIECES)
        if scenario == "cut-shot" and path == "/shots/fresh.jpg":
            return self.cut(self.content(scenario, path)[1])
        if scenario == "metafile-shot" and path == "/shots/fresh.jpg":
            return 200, METAFILE
        if scenario == "many-shots":
            return self.many_shots(path)
        return None

    def many_shots(self, path):
        idents = ["big%02d" % n for n in range(MANY_SHOTS)]
        if path == "/manager/xml/screensavers.xml":
            return 200, ('<?xml version="1.0"?>\n<Screensavers>\n%s</Screensavers>\n' % "".join(
                ' <Screensaver ident="%s" LMD="%s" title="%s Falls"/>\n' % (ident, NEW, ident) for ident in idents))
        for ident in idents:
            if path == "/manager/xml/screensavers/%s.xml" % ident:
                return 200, self.entry(ident, "1.0")
            if path == "/shots/%s.jpg" % ident:
                return 200, b"\xff\xd8\xff\xe0" + bytes(LARGE_SHOT_BYTES - 6) + b"\xff\xd9"
        return None

    # ---- replies that misbehave -------------------------------------------------------------
    def cut(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data[:len(data) // 2])
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)
        return HANDLED

    def stated_length(self, length):
        # A Content-Length that is no count the client can check, over a few bytes that end with the
        # connection.
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", length)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b"a few bytes")
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)
        return HANDLED

    def stall(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.write(b"<?xml")
        self.wfile.flush()
        time.sleep(20)
        self.close_connection = True
        return HANDLED

    def endless(self):
        # No length: the reply ends when the connection does, which here is only when the client
        # gives up (or the bound is reached).
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        piece = b" " * 65536
        sent = 0
        end = time.monotonic() + ENDLESS_SECONDS
        try:
            while sent < ENDLESS_BYTES and time.monotonic() < end:
                self.wfile.write(piece)
                sent += len(piece)
            self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True
        return HANDLED

    def trickle(self, data, pieces):
        # The whole reply, announced, in pieces 0.1 s apart.
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        step = -(-len(data) // pieces)
        try:
            for at in range(0, len(data), step):
                self.wfile.write(data[at:at + step])
                self.wfile.flush()
                time.sleep(0.1)
        except OSError:
            pass
        return HANDLED

    def slow(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data) + 1048576))
        self.end_headers()
        try:
            for at in range(0, len(data) + 1048576, 4096):
                self.wfile.write((data + bytes(1048576))[at:at + 4096])
                self.wfile.flush()
                time.sleep(0.05)
        except OSError:
            pass
        self.close_connection = True
        return HANDLED


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--installer", default="")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.state = State(args.installer)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
