"""A time-stamp server (RFC 3161) on loopback for the signing test.

Answers each POSTed request with `openssl ts -reply`, signed by the test's
own TSA certificate; prints its port, then serves until it is killed or
has answered `--most` requests.
    timestamp_server.py FOLDER [--most N]
FOLDER holds tsa.cnf, tsa.pem and tsa.key.
"""
import http.server
import subprocess
import sys

folder = sys.argv[1]
most = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--most" else 20


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        reply = subprocess.run(
            ["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", "/dev/stdin",
             "-signer", "tsa.pem", "-inkey", "tsa.key", "-out", "/dev/stdout"],
            input=query, capture_output=True, cwd=folder, timeout=30)
        self.send_response(200 if reply.returncode == 0 else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply.stdout)))
        self.end_headers()
        self.wfile.write(reply.stdout)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
server.timeout = 60
print(server.server_address[1], flush=True)
for _ in range(most):
    server.handle_request()
