#!/usr/bin/env python3
"""End-to-end tests of the console program, natively and as the Windows executable under Wine.

Runs the real program against the sample site served by the loopback fixture server (or, when
the fixture server is not running, by tools/serve-site.py), checks exit codes, output, the
JSON with Python's json module, the package on disk with zipfile, and Ctrl+C. Writes a
JUnit-style XML file and exits non-zero when anything failed.

    cli_e2e.py --results FILE [--native PROGRAM] [--wine PROGRAM.exe]
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request
import xml.etree.ElementTree as ElementTree
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PACKAGE_FILES = {
    "README.txt", "upload-map.txt", "ai-discovery.json", "ai-discovery.md", "robots.txt.NEW",
    "sitemap.xml", "ai-sitemap.xml", "llms-lite.txt", "llms-full.txt", "tdmrep.json",
    "knowledge-graph.json",
}
# The server set-up files, in the package's server/ folder.
SERVER_FILES = {"nginx-ai-discovery.conf", ".htaccess", "web.config", "_headers"}
RUN_TIMEOUT = 300
# Debian's own Python, which has the python3-jsonschema package (a Python in PATH may not).
SYSTEM_PYTHON = "/usr/bin/python3"


class Program:
    """One build of the console program and how to start it."""

    def __init__(self, label, command):
        self.label = label
        self.command = command

    def start(self, arguments, **options):
        streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE,
                   "stdin": subprocess.DEVNULL}
        # Rendering pages in a browser has its own step (tests/e2e/agents_e2e.py); here it
        # would only add half a minute to every scan.
        if arguments[:1] in (["scan"], ["generate"]) and "--render" not in arguments:
            arguments = arguments + ["--render", "off"]
        return subprocess.Popen(self.command + arguments, **{**streams, **options})

    def run(self, arguments):
        process = self.start(arguments)
        try:
            out, err = process.communicate(timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
            raise AssertionError(f"timed out: {arguments}")
        # Windows text streams end lines with CR LF; the checks compare lines, not line ends.
        return (process.returncode, out.decode("utf-8").replace("\r\n", "\n"),
                err.decode("utf-8").replace("\r\n", "\n"))


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_code(result, code, arguments):
    expect(result[0] == code, f"exit code {result[0]}, expected {code} for {arguments}\n"
                              f"stdout:\n{result[1][-3000:]}\nstderr:\n{result[2][-3000:]}")


def free_port():
    """A loopback port that nothing listens on: connections to it are refused."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class SampleSite:
    """The sample site's address: the fixture server's, or a server of our own."""

    def __init__(self, work):
        self.process = None
        port = os.environ.get("BCNK_FIXTURE_SITE_SAMPLE_PORT")
        if not port:
            port_file = work / "sample-port"
            self.process = subprocess.Popen(
                [sys.executable, str(ROOT / "tools/serve-site.py"), "--root",
                 str(ROOT / "examples/sample-site"), "--port-file", str(port_file),
                 "--max-seconds", "1800"])
            deadline = time.monotonic() + 20
            while not port_file.exists() and time.monotonic() < deadline:
                time.sleep(0.05)
            port = port_file.read_text()
        self.address = f"http://127.0.0.1:{port}/"

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)


class Ipv6Site:
    """The sample site on [::1], served from a thread of this script for one case."""

    def __enter__(self):
        import functools
        import http.server
        import threading

        class Server(http.server.ThreadingHTTPServer):
            address_family = socket.AF_INET6

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=str(ROOT / "examples/sample-site"))
        self.server = Server(("::1", 0), handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


USAGE_CASES = [
    ("no command", [], "no command given"),
    ("unknown command", ["crawl", "example.com"], "unknown command 'crawl'"),
    ("mistyped command", ["scna", "example.com"], "unknown command 'scna' (did you mean 'scan'?)"),
    ("missing address", ["scan"], "Enter a URL to scan."),
    ("address without a dot", ["scan", "intranet"],
     "That doesn't look like a valid website address.\n\nExample: https://example.com"),
    ("ftp address", ["scan", "ftp://example.com/"],
     "Only http:// and https:// addresses can be scanned."),
    ("port out of range", ["scan", "http://example.com:70000/"],
     "The port must be a number from 1 to 65535."),
    ("depth out of range", ["scan", "example.com", "--depth", "21"],
     "--depth must be a whole number from 1 to 20, not '21'"),
    ("repeated JSON path", ["scan", "example.com", "--json", "a.json", "--json", "b.json"],
     "--json was given more than once"),
    ("repeated report path", ["scan", "example.com", "--report=a.html", "--report", "b.html"],
     "--report was given more than once"),
    ("JSON and report both on stdout", ["scan", "example.com", "--json", "-", "--report", "-"],
     "--json - and --report - cannot both use standard output"),
    ("delay out of range", ["scan", "example.com", "--delay=10001"],
     "--delay must be a whole number from 0 to 10000 (milliseconds)"),
    ("page limit out of range", ["scan", "example.com", "--max-pages", "0"],
     "--max-pages must be a whole number from 1 to 1000000 or none"),
    ("timeout out of range", ["scan", "example.com", "--timeout", "61"], "--timeout must be"),
    ("min-score out of range", ["scan", "example.com", "--min-score", "101"], "--min-score"),
    ("option without value", ["scan", "example.com", "--json"], "--json needs a value"),
    # An option that expects a value never swallows the next option.
    ("option swallowing an option",
     ["generate", "example.com", "--name", "X", "--json", "--no-training"],
     "--json needs a value (for one that begins with '-', write --json=VALUE)"),
    ("mistyped option", ["generate", "example.com", "--name", "X", "--no-trainig"],
     "(did you mean '--no-training'?)"),
    ("package option on scan", ["scan", "example.com", "--name", "X"], "unknown option '--name'"),
    ("generate without name", ["generate", "example.com"], "Enter your name or business name."),
    ("unknown industry", ["generate", "example.com", "--name", "X", "--industry", "Farming"],
     "--industry must be one of"),
]

# Failures that are known before anything is fetched: exit 4 at once, naming the path.
EARLY_PATH_CASES = [
    ("JSON in a missing folder", lambda d: ["scan", "--json", str(d / "missing" / "x.json")],
     "could not open the JSON file"),
    ("output that is a file", lambda d: ["generate", "--name", "X", "--output", str(d / "a-file")],
     "could not create the output folder"),
    ("report that is a folder", lambda d: ["scan", "--report", str(d)], "it is a folder"),
]

# The reason printed when the start page cannot be stored. {http} and {https} are the
# fixture server's scripted ports, {refused} a port nothing listens on. A start page that
# answered with an error is a result; one that got no answer at all stops the scan.
REASON_CASES = [
    ("server error", "http://127.0.0.1:{http}/start?status=500", [], "HTTP 500"),
    ("not found", "http://127.0.0.1:{http}/start?status=404", [], "HTTP 404"),
]
UNREACHABLE_CASES = [
    ("connection refused", "http://127.0.0.1:{refused}/", [], "connection refused"),
    ("time-out", "http://127.0.0.1:{http}/start?delay_ms=5000", ["--timeout", "1"], "timed out"),
    ("TLS to a plain port", "https://127.0.0.1:{http}/", [], "TLS handshake failed"),
    ("no scheme, neither answers", "127.0.0.1:{refused}", [],
     "https: connection refused; http: connection refused"),
]


class Suite:
    def __init__(self, program, site, work):
        self.program = program
        self.site = site
        self.work = work
        self.cases = []
        self.json_outputs = []

    def case(self, name, function):
        started = time.monotonic()
        failure = None
        try:
            function()
        except Exception:  # every failure, assertion or not, is recorded as one
            failure = traceback.format_exc()
            print(f"FAILED: {self.program.label}: {name}\n{failure}", file=sys.stderr)
        self.cases.append((f"{self.program.label}.{name}", time.monotonic() - started, failure))

    def fresh_dir(self, name):
        path = self.work / self.program.label / name
        shutil.rmtree(path, ignore_errors=True)
        path.mkdir(parents=True)
        return path

    def run_all(self):
        for name, arguments, message in USAGE_CASES:
            self.case(f"usage error: {name}", lambda a=arguments, m=message: self.usage(a, m))
        for name, arguments, message in EARLY_PATH_CASES:
            self.case(f"checked before the crawl: {name}",
                      lambda a=arguments, m=message: self.early_path(a, m))
        for row in REASON_CASES:
            self.case(f"reason: {row[0]}", lambda r=row: self.reason(*r[1:]))
        for row in UNREACHABLE_CASES:
            self.case(f"unreachable: {row[0]}", lambda r=row: self.unreachable(*r[1:]))
        self.case("report on standard output", self.report_stdout)
        self.case("robots.txt that blocks every page", self.robots_block_all)
        self.case("help and version", self.help_and_version)
        self.case("localhost, [::1], user information and no scheme", self.addresses)
        self.case("two runs into one folder", self.concurrent_generate)
        self.case("write errors exit 4", self.full_disk)
        self.case("scan writes the JSON file", self.scan_json_file)
        self.case("JSON on standard output alone", self.json_stdout)
        self.case("generate writes the package", self.generate_package)
        self.case("pages left out of the package", self.left_out)
        self.case("min-score fails below the threshold", self.min_score)
        self.case("no page crawled", self.no_pages)
        self.case("package not written", self.package_not_written)
        self.case("Ctrl+C reports the partial result", self.interrupt)
        self.case("bcnk.ini and debug.log beside the program", self.settings_beside_program)
        self.case("every JSON written matches the schema", self.schema)

    def keep_json(self, path_or_text):
        """Remembers a JSON output for the schema check at the end."""
        target = self.fresh_dir(f"json-{len(self.json_outputs)}") / "result.json"
        if isinstance(path_or_text, str):
            target.write_text(path_or_text, encoding="utf-8")
        else:
            shutil.copy(path_or_text, target)
        self.json_outputs.append(target)

    def early_path(self, make_arguments, message):
        out = self.fresh_dir("early")
        (out / "a-file").write_text("in the way")
        arguments = make_arguments(out)
        arguments[1:1] = [self.site.address, "--delay", "2000"]
        result = self.program.run(arguments)
        expect_code(result, 4, arguments)
        # Windows may show the path with a drive letter; its last part is there either way.
        named = pathlib.Path(arguments[-1]).name
        expect(message in result[2] and named in result[2], result[2])
        expect("Crawling:" not in result[2] and result[1] == "", "crawled before the check")

    def reason(self, address, extra, reason):
        port = os.environ.get("BCNK_FIXTURE_HTTP_PORT")
        expect(port, "needs the fixture server (run through tools/test)")
        address = address.format(http=port, refused=free_port())
        arguments = ["scan", address, "--depth", "1", "--json", "-", "--verbose"] + extra
        result = self.program.run(arguments)
        expect_code(result, 3, arguments)
        line = re.search(r"^Reason: (.*)$", result[2], re.M)
        expect(line and reason.lower() in line.group(1).lower(), result[2][-2000:])
        scan = json.loads(result[1])
        expect(scan["skippedPages"] and scan["skippedPages"][0]["url"].startswith(address[:20]),
               scan["skippedPages"])
        self.keep_json(result[1])

    def left_out(self):
        port = os.environ.get("BCNK_FIXTURE_SITE_OWNED_PORT")
        expect(port, "needs the fixture server (run through tools/test)")
        address = f"http://127.0.0.1:{port}/"
        arguments = ["scan", address, "--delay", "0", "--json", "-", "--verbose"]
        result = self.program.run(arguments)
        expect_code(result, 0, arguments)
        expect("Left out of the package: 14 pages (noindex 5, canonical elsewhere 5, "
               "duplicate 1, marked against AI 3)\n" in result[2], result[2][:3000])
        expect(f"{address}a/copy.html  - duplicate of /a/one.html" in result[2], result[2][:3000])
        pages = {page["url"][len(address) - 1:]: page for page in json.loads(result[1])["pages"]}
        copy, header = pages["/a/copy.html"], pages["/b/header-noindex.html"]
        expect((copy["indexable"], copy["exclusions"], copy["duplicateOf"])
               == (False, ["duplicate"], address + "a/one.html"), copy)
        expect(header["robotsDirectives"] == ["noarchive", "noindex", "nofollow"], header)
        expect(pages["/c/gptbot.html"]["exclusions"] == ["marked against AI"]
               and pages["/c/gptbot.html"]["indexable"], pages["/c/gptbot.html"])
        expect(pages["/d/canonical-cross-site.html"]["canonicalIgnored"]
               == "https://elsewhere.example/a/one.html (another site)", pages)
        expect(not any("utm_" in url or "gclid" in url for url in pages), list(pages))
        self.keep_json(result[1])
    def unreachable(self, address, extra, reason):
        port = os.environ.get("BCNK_FIXTURE_HTTP_PORT")
        expect(port, "needs the fixture server (run through tools/test)")
        address = address.format(http=port, refused=free_port())
        arguments = ["scan", address, "--json", "-", "--quiet"] + extra
        result = self.program.run(arguments)
        expect_code(result, 3, arguments)
        # Said first, alone, and with nothing that reads like a verdict.
        expect(result[2].startswith(f"Could not reach {address}: {reason}"), result[2][-2000:])
        expect("Score" not in result[2] + result[1], result[2][-2000:])
        scan = json.loads(result[1])
        expect(scan["reachable"] is False and scan["score"] is None and
               scan["unreachableReason"] == result[2].split(": ", 1)[1].strip() and
               scan["checks"] == [] and scan["crawlerAccess"] == [], scan)
        self.keep_json(result[1])

    def robots_block_all(self):
        port = os.environ.get("BCNK_FIXTURE_SITE_CLOSED_PORT")
        expect(port, "needs the fixture server (run through tools/test)")
        arguments = ["scan", f"http://127.0.0.1:{port}/", "--delay", "0", "--json", "-"]
        result = self.program.run(arguments)
        expect_code(result, 3, arguments)
        expect("robots.txt blocks this crawl; to scan your own site anyway use --ignore-robots"
               in result[2], result[2][-2000:])
        expect(json.loads(result[1])["robotsBlockAll"] is True, result[1][-500:])
        arguments = ["scan", f"http://127.0.0.1:{port}/", "--delay", "0", "--ignore-robots"]
        expect_code(self.program.run(arguments), 0, arguments)

    def report_stdout(self):
        arguments = ["scan", self.site.address, "--delay", "0", "--max-pages", "2", "--report",
                     "-", "--quiet"]
        result = self.program.run(arguments)
        expect_code(result, 0, arguments)
        expect(result[1].startswith("<!DOCTYPE html>") and result[1].rstrip().endswith("</html>"),
               result[1][:300])
        expect("Domain: 127.0.0.1" in result[2], "the summary belongs on stderr")

    def addresses(self):
        port = self.site.address.rsplit(":", 1)[1].strip("/")
        for address in (f"http://localhost:{port}/", f"http://user:s3cret@127.0.0.1:{port}/"):
            arguments = ["scan", address, "--delay", "0", "--max-pages", "3", "--json", "-"]
            result = self.program.run(arguments)
            expect_code(result, 0, arguments)
            expect("s3cret" not in result[1] + result[2], "user information was written")
            expect(len(json.loads(result[1])["pages"]) == 3, result[1][:500])
        arguments = ["scan", f"127.0.0.1:{port}", "--delay", "0", "--max-pages", "1"]
        result = self.program.run(arguments)
        expect_code(result, 0, arguments)
        expect(f"No scheme given: using http://127.0.0.1:{port}" in result[2], result[2][:2000])
        with Ipv6Site() as site6:
            arguments = ["scan", f"http://[::1]:{site6.port}/", "--delay", "0", "--max-pages", "2",
                         "--verbose"]
            result = self.program.run(arguments)
            expect_code(result, 0, arguments)
            expect("Pages: 2" in result[1], result[1])

    def concurrent_generate(self):
        out = self.fresh_dir("concurrent")
        processes = [self.program.start(["generate", self.site.address, "--delay", "0", "--name",
                                         name, "--output", str(out)])
                     for name in ("First Runner", "Second Runner")]
        for process in processes:
            _, err = process.communicate(timeout=RUN_TIMEOUT)
            expect(process.returncode == 0, err.decode("utf-8", "replace")[-2000:])
        # The site's port is part of the folder's name: two sites of one host keep apart.
        site_folder = "127.0.0.1_" + self.site.address.rsplit(":", 1)[1].strip("/")
        folder = out / "output" / site_folder
        names = {name for name in ("First Runner", "Second Runner")
                 for file in ("ai-discovery.json", "knowledge-graph.json", "ai-discovery.md")
                 if name in (folder / file).read_text(encoding="utf-8")}
        expect(len(names) == 1, f"a package mixed from two runs: {names}")
        expect(sorted(path.name for path in (out / "output").iterdir()) == [site_folder],
               f"left behind: {list((out / 'output').iterdir())}")
        if self.program.label == "native":
            # Held the way a second native run holds it; that run waits, then gives up.
            import fcntl
            with open(out / "output" / (site_folder + ".lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                arguments = ["generate", self.site.address, "--delay", "0", "--max-pages", "1",
                             "--name", "X", "--output", str(out)]
                result = self.program.run(arguments)
            expect_code(result, 4, arguments)
            expect("another run is writing this package" in result[2], result[2][-2000:])

    def full_disk(self):
        rows = [(["--json", "-"], "stdout"), ([], "stdout"), (["--help"], "stdout")]
        if self.program.label == "native":
            # Wine reports writes into the device file as done; its standard output does not.
            rows.append((["--json", "/dev/full"], None))
        for arguments, stream in rows:
            arguments = ["scan", self.site.address, "--delay", "0", "--max-pages", "1"] + arguments
            with open("/dev/full", "wb") as full:
                process = self.program.start(
                    arguments, **({"stdout": full} if stream == "stdout" else {}))
                _, err = process.communicate(timeout=RUN_TIMEOUT)
            expect(process.returncode == 4, f"exit {process.returncode} for {arguments}\n"
                                             f"{err.decode('utf-8', 'replace')[-2000:]}")

    def schema(self):
        node = subprocess.run([str(ROOT / "tools/node-dir")], capture_output=True, text=True,
                              check=True).stdout.strip()
        ajv = pathlib.Path(node) / "node_modules/.bin/ajv"
        expect(ajv.exists() and (pathlib.Path(node) / "node_modules/ajv-formats").exists(),
               f"ajv-cli and ajv-formats are not installed in {node} (run tools/setup)")
        schema = ROOT / "docs/scan-result.schema.json"
        expect(len(self.json_outputs) >= 4, f"only {len(self.json_outputs)} outputs kept")
        # A broken output must fail, or a validator that accepts anything would pass.
        broken = json.loads(self.json_outputs[0].read_text(encoding="utf-8"))
        broken["fetchTime"] = "yesterday"
        bad = self.fresh_dir("json-bad") / "bad.json"
        bad.write_text(json.dumps(broken), encoding="utf-8")
        for paths, valid in ((self.json_outputs, True), ([bad], False)):
            command = [str(ajv), "validate", "-c", "ajv-formats", "-s",
                       str(schema)] + [f"-d={path}" for path in paths]
            checked = subprocess.run(command, capture_output=True, text=True, cwd=node,
                                     timeout=120)
            expect((checked.returncode == 0) == valid, f"{checked.stdout}\n{checked.stderr}")
        self.schema_python(schema, bad)

    def schema_python(self, schema, bad):
        """The same outputs through Debian's python3-jsonschema, which reads some forms of a
        schema differently from ajv. Run by the system's Python, whose packages those are."""
        broken = json.loads(bad.read_text(encoding="utf-8"))
        broken["fetchTime"] = "2026-12-08T00:00:00Z"
        broken["pagesByClass"]["Guides"] = "seven"
        worse = self.fresh_dir("json-bad-python") / "bad.json"
        worse.write_text(json.dumps(broken), encoding="utf-8")
        script = (
            "import json, sys\n"
            "import jsonschema\n"
            "validator = jsonschema.Draft7Validator(json.load(open(sys.argv[1])))\n"
            "for path in sys.argv[2:]:\n"
            "    errors = [e.message for e in validator.iter_errors(json.load(open(path)))]\n"
            "    print(path, 'valid' if not errors else 'invalid: ' + '; '.join(errors[:3]))\n")
        for paths, valid in ((self.json_outputs, True), ([worse], False)):
            checked = subprocess.run(
                [SYSTEM_PYTHON, "-c", script, str(schema)] + [str(path) for path in paths],
                capture_output=True, text=True, timeout=120)
            expect(checked.returncode == 0, f"python3-jsonschema did not run:\n{checked.stderr}")
            lines = checked.stdout.splitlines()
            expect(len(lines) == len(paths) and
                   all(line.endswith(" valid") == valid for line in lines), checked.stdout)

    def usage(self, arguments, message):
        result = self.program.run(arguments)
        expect_code(result, 2, arguments)
        expect(message in result[2], f"stderr lacks {message!r}:\n{result[2]}")
        expect(result[1] == "", f"stdout not empty:\n{result[1]}")

    def help_and_version(self):
        result = self.program.run(["--help"])
        expect_code(result, 0, ["--help"])
        expect("Usage:" in result[1] and "--min-score" in result[1], result[1])
        for arguments in (["help", "scan"], ["scan", "--help"]):
            result = self.program.run(arguments)
            expect_code(result, 0, arguments)
            expect(result[1].startswith("Usage: beaconsmith scan ADDRESS")
                   and "--timeout" in result[1] and "--name" not in result[1], result[1])
        result = self.program.run(["--version"])
        expect_code(result, 0, ["--version"])
        expect(result[1].strip() == "Talvenn's Beaconsmith v1 (Build 16)", repr(result[1]))

    def scan_sample(self, extra):
        arguments = ["scan", self.site.address, "--delay", "0"] + extra
        return arguments, self.program.run(arguments)

    def check_sample_result(self, result):
        expect(result["host"] == "127.0.0.1", result["host"])
        expect(result["baseUrl"] == self.site.address.rstrip("/"), result["baseUrl"])
        expect(len(result["pages"]) == 32, f"{len(result['pages'])} pages")
        expect(result["organizationName"] == "Brackenfold Labs", result["organizationName"])
        expect(result["language"] == "en", result["language"])
        classes = {page["pageClass"] for page in result["pages"]}
        expect(classes == {"Index", "Product", "Article", "Guide", "Legal", "Utility"},
               f"classes {classes}")
        expect(all(200 <= page["httpStatus"] <= 399 for page in result["pages"]), "statuses")
        ledger = [page for page in result["pages"] if page["url"].endswith("/ledgerwick.html")]
        expect(len(ledger) == 1 and ledger[0]["productName"] == "Ledgerwick"
               and "SoftwareApplication" in ledger[0]["schemaTypes"], f"{ledger}")
        checks = {check["label"]: check for check in result["checks"]}
        expect(len(result["checks"]) == 10, f"{len(result['checks'])} checks")
        expect(checks["llms.txt"]["state"] == "Ok", checks["llms.txt"])
        expect(checks["sitemap.xml"]["details"] == "Valid", checks["sitemap.xml"])
        expect(checks["robots.txt AI rules"]["state"] == "NeedsUpdate",
               checks["robots.txt AI rules"])
        # llms.txt and sitemap.xml in full, robots.txt half: 2.5 of 7 scored checks.
        expect(result["score"] == 36, f"score {result['score']}")
        expect(result["robotsFound"] and "Sitemap:" in result["robotsTxt"], "robots.txt")
        expect(result["pageLimitReached"] is False, "page limit")
        expect(result["requestedUrl"] == self.site.address and result["cancelled"] is False
               and re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", result["fetchTime"]), result)
        # The sample site links to one page it does not have.
        expect([(page["httpStatus"], page["reason"]) for page in result["skippedPages"]]
               == [(404, "HTTP 404")]
               and result["skippedPages"][0]["url"].endswith("/careers/backend-developer.html"),
               result["skippedPages"])

    def scan_json_file(self):
        out = self.fresh_dir("scan-json")
        json_path = out / "result.json"
        arguments, result = self.scan_sample(["--json", str(json_path)])
        expect_code(result, 0, arguments)
        with open(json_path, encoding="utf-8") as file:
            scan = json.load(file)
        self.check_sample_result(scan)
        self.keep_json(json_path)
        stdout = result[1]
        expect(f"Pages: {len(scan['pages'])}" in stdout, stdout)
        expect("Score: 36% (Needs work)\nNot stored: 1 page (--verbose lists them" in stdout,
               stdout)
        expect("AI discovery files" in stdout and "robots.txt AI rules" in stdout, stdout)
        # Not a terminal: progress comes as plain lines, never a carriage return that
        # rewrites a line.
        expect("Crawling: " + self.site.address in result[2]
               and re.search("\r(?!\n)", result[2]) is None, result[2][:2000])

    def json_stdout(self):
        arguments, result = self.scan_sample(["--json", "-", "--max-pages", "100", "--verbose"])
        expect_code(result, 0, arguments)
        self.check_sample_result(json.loads(result[1]))
        expect("Domain: 127.0.0.1" in result[2], "the summary belongs on stderr")
        expect("Not stored: 1 page\n\nPages not stored\n" in result[2]
               and "/careers/backend-developer.html  - HTTP 404" in result[2], result[2][-3000:])

    def generate_package(self):
        out = self.fresh_dir("generate")
        arguments = ["generate", self.site.address, "--delay", "0", "--name", " Brackenfold Labs ",
                     "--email", "hello@brackenfold.example", "--industry", "software",
                     "--founded", "2017", "--no-training", "--output", str(out),
                     "--json", str(out / "generate.json")]
        result = self.program.run(arguments)
        expect_code(result, 0, arguments)
        package = json.loads((out / "generate.json").read_text(encoding="utf-8"))["package"]
        # Paths as the program sees them: "Z:\\tmp\\..." under Wine.
        names = {re.split(r"[\\/]", path)[-1] for path in package["files"] + [package["archive"]]}
        site_folder = "127.0.0.1_" + self.site.address.rsplit(":", 1)[1].strip("/")
        expect(names == PACKAGE_FILES | SERVER_FILES | {"md", site_folder + "-ai-discovery.zip"},
               package)
        expect(package["markdownTwins"] > 0, package)
        self.keep_json(out / "generate.json")
        expect("Package folder:" in result[1] and "Archive:" in result[1], result[1])
        folders = [path for path in (out / "output").iterdir() if path.is_dir()]
        expect(len(folders) == 1, f"output holds {folders}")
        folder = folders[0]
        expect(folder.name in result[1], f"{folder.name} not printed:\n{result[1]}")
        expect({path.name for path in folder.iterdir()} >= PACKAGE_FILES,
               f"files {sorted(path.name for path in folder.iterdir())}")
        archives = list((out / "output").glob("*.zip")) + list(folder.glob("*.zip"))
        expect(len(archives) == 1, f"archives {archives}")
        with zipfile.ZipFile(archives[0]) as archive:
            expect(archive.testzip() is None, "archive CRC")
            members = archive.namelist()
            expect({name for name in members if "/" not in name} == PACKAGE_FILES, members)
            expect({name for name in members if name.startswith("server/")}
                   == {"server/" + name for name in SERVER_FILES}, members)
            # The Markdown twins: in md/ in the archive as in the folder.
            twins = {name for name in members if name.startswith("md/")}
            on_disk = {"md/" + path.relative_to(folder / "md").as_posix()
                       for path in (folder / "md").rglob("*") if path.is_file()}
            expect(len(twins) == package["markdownTwins"] and twins == on_disk, members)
        discovery = json.loads((folder / "ai-discovery.json").read_text(encoding="utf-8"))
        text = json.dumps(discovery)
        expect("Brackenfold Labs" in text and "hello@brackenfold.example" in text, text[:2000])
        json.loads((folder / "knowledge-graph.json").read_text(encoding="utf-8"))
        json.loads((folder / "tdmrep.json").read_text(encoding="utf-8"))

    def min_score(self):
        arguments, result = self.scan_sample(["--min-score", "100"])
        expect_code(result, 5, arguments)
        expect("below the minimum of 100" in result[2], result[2][-2000:])
        expect("Score: 36%" in result[1], "the summary is still printed")
        arguments, result = self.scan_sample(["--min-score", "36"])
        expect_code(result, 0, arguments)

    def no_pages(self):
        out = self.fresh_dir("no-pages")
        address = f"http://127.0.0.1:{free_port()}/"
        arguments = ["generate", address, "--name", "X", "--output", str(out),
                     "--json", str(out / "result.json")]
        result = self.program.run(arguments)
        expect_code(result, 3, arguments)
        expect(f"Could not reach {address}: connection refused" in result[2], result[2])
        expect(result[1] == "", result[1])
        expect(not (out / "output").exists(), "no package for a site without pages")
        scan = json.loads((out / "result.json").read_text(encoding="utf-8"))
        expect(scan["pages"] == [] and scan["robotsStatus"] == 0, scan)
        self.keep_json(out / "result.json")

    def package_not_written(self):
        blocker = self.fresh_dir("not-written") / "a-file"
        blocker.write_text("in the way")
        arguments = ["generate", self.site.address, "--delay", "0", "--name", "X",
                     "--output", str(blocker)]
        result = self.program.run(arguments)
        expect_code(result, 4, arguments)
        expect("could not create the output folder" in result[2], result[2][-2000:])
        expect("Package folder:" not in result[1], result[1])

    def interrupt(self):
        out = self.fresh_dir("interrupt")
        err_path = out / "stderr.txt"
        with open(err_path, "wb") as err_file:
            process = subprocess.Popen(
                self.program.command + ["scan", self.site.address, "--delay", "2000",
                                        "--json", str(out / "partial.json")],
                stdout=subprocess.PIPE, stderr=err_file, stdin=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + 120
                while b"Crawling: " not in err_path.read_bytes():
                    expect(time.monotonic() < deadline, "no progress line within 120 s")
                    expect(process.poll() is None, "ended before Ctrl+C")
                    time.sleep(0.05)
                # Into the two-second pause after the first page: a page still being fetched
                # at Ctrl+C is given up, not kept.
                time.sleep(0.5)
                process.send_signal(signal.SIGINT)
                out_bytes, _ = process.communicate(timeout=120)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
        stdout = out_bytes.decode("utf-8")
        stderr = err_path.read_text(errors="replace")
        expect(process.returncode == 130, f"exit code {process.returncode}\n{stdout}\n{stderr}")
        expect("Scan cancelled" in stdout and "Score: none (cancelled after" in stdout, stdout)
        expect(re.search(r"^Cancelled after \d+ pages?$", stderr, re.M)
               and "Scan complete" not in stderr and "Cancelling..." in stderr, stderr[-2000:])
        scan = json.loads((out / "partial.json").read_text(encoding="utf-8"))
        expect(1 <= len(scan["pages"]) < 32, f"{len(scan['pages'])} pages in a cancelled scan")
        expect(scan["checks"] == [], "a scan cancelled during the crawl has no checks")
        expect(scan["cancelled"] is True, "cancelled flag")
        self.keep_json(out / "partial.json")


    def settings_beside_program(self):
        port = os.environ.get("BCNK_FIXTURE_HTTP_PORT")
        expect(port, "needs the fixture server's request log (run through tools/test)")
        home = self.fresh_dir("beside")
        program_path = pathlib.Path(self.program.command[-1])
        copy = home / program_path.name
        shutil.copy2(program_path, copy)
        (home / "bcnk.ini").write_text(
            "[settings]\ndebuglog=1\nuseragent=   E2E-Agent/7.0 (+from the ini)   \n")
        program = Program(self.program.label, self.program.command[:-1] + [str(copy)])

        def agents(tag, extra):
            address = f"http://127.0.0.1:{port}/start?tag={tag}"
            # The check after the crawl asks as each AI crawler on purpose; this is about ours.
            arguments = ["scan", address, "--depth", "1", "--delay", "0",
                         "--no-agent-check"] + extra
            expect_code(program.run(arguments), 0, arguments)
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/_log/{tag}", timeout=30) as log:
                return re.findall(r"(?im)^user-agent: (.*?)\r?$", log.read().decode("utf-8"))

        tag = f"cli-{self.program.label}-{os.getpid()}"
        expect(agents(tag + "-ini", []) == ["E2E-Agent/7.0 (+from the ini)"], "ini agent")
        expect(agents(tag + "-option", ["--user-agent", "Option-Agent/1"]) == ["Option-Agent/1"],
               "--user-agent wins over the ini")
        log = (home / "debug.log").read_bytes()
        expect(log.startswith(b"\xef\xbb\xbf"), "debug.log starts with a byte-order mark")
        text = log.decode("utf-8-sig")
        expect("Scan requested: url=http://127.0.0.1:" in text and "Session ended." in text,
               text[-3000:])


def write_results(path, cases, suite_name="ConsoleProgram"):
    suite = ElementTree.Element("testsuite", name=suite_name, tests=str(len(cases)),
                                failures=str(sum(1 for case in cases if case[2])))
    for name, seconds, failure in cases:
        element = ElementTree.SubElement(suite, "testcase", classname=suite_name,
                                         name=name, time=f"{seconds:.3f}")
        if failure:
            ElementTree.SubElement(element, "failure", message="failed").text = failure[-4000:]
    path.parent.mkdir(parents=True, exist_ok=True)
    ElementTree.ElementTree(suite).write(path, encoding="utf-8", xml_declaration=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True, type=pathlib.Path)
    parser.add_argument("--native")
    parser.add_argument("--wine")
    args = parser.parse_args()

    programs = []
    if args.native:
        programs.append(Program("native", [args.native]))
    if args.wine:
        programs.append(Program("wine", ["wine", args.wine]))
    work = pathlib.Path(tempfile.mkdtemp(prefix="bcnk-cli-e2e."))
    site = SampleSite(work)
    cases = []
    try:
        for program in programs:
            suite = Suite(program, site, work)
            suite.run_all()
            cases += suite.cases
    finally:
        site.stop()
        shutil.rmtree(work, ignore_errors=True)
    write_results(args.results, cases)
    failed = sum(1 for case in cases if case[2])
    print(f"console program: {len(cases) - failed} passed, {failed} failed", file=sys.stderr)
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
