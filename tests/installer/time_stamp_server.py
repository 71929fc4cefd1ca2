"""An RFC 3161 time-stamp server of the test's own, on a local port, with a
certificate made for it by openssl: `openssl ts -reply` answers each query.

    with TimeStampServer(folder) as server:
        server.url, server.certificate
"""
import http.server
import os
import subprocess
import threading

CONFIG = """[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = {serial}
signer_cert = {cert}
signer_key = {key}
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
accuracy = secs:1
ess_cert_id_alg = sha256
"""


class TimeStampServer:
    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.key, self.certificate = os.path.join(folder, "tsa.key"), os.path.join(folder, "tsa.pem")
        self.config, serial = os.path.join(folder, "tsa.cnf"), os.path.join(folder, "tsa.serial")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key,
                        "-out", self.certificate, "-days", "2", "-subj", "/CN=Pravel test time stamps",
                        "-addext", "extendedKeyUsage=critical,timeStamping"], check=True, capture_output=True)
        with open(serial, "w") as f:
            f.write("01\n")
        with open(self.config, "w") as f:
            f.write(CONFIG.format(serial=serial, cert=self.certificate, key=self.key))
        self.queries = 0

    def reply(self, query):
        self.queries += 1
        return subprocess.run(["openssl", "ts", "-reply", "-config", self.config, "-queryfile", "/dev/stdin",
                               "-out", "/dev/stdout"], input=query, check=True, capture_output=True).stdout

    def __enter__(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                answer = server.reply(self.rfile.read(int(self.headers["Content-Length"])))
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)

            def log_message(self, *_):
                pass

        self.http = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.http.server_port}/"
        self.thread = threading.Thread(target=self.http.serve_forever, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.http.shutdown()
        self.http.server_close()
