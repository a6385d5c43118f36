"""What the bridge checks share: running the built tools, a synthetic
dataset in a temporary folder, GRS80 and the CEOS image-file layout read
straight from the bytes (independently of the reader)."""
import json
import os
import shlex
import subprocess
import tempfile
import xml.etree.ElementTree as ET


def command_of(program):
    """The command that runs a built program: ORVU_TOOL_RUNNER (words) in
    front of it and ORVU_EXE_SUFFIX after its name, which the cross build
    sets to run the Windows tools under wine."""
    runner = shlex.split(os.environ.get("ORVU_TOOL_RUNNER", ""))
    return runner + [program + os.environ.get("ORVU_EXE_SUFFIX", "")]


class Tools:
    def __init__(self, bin_dir):
        self.bin_dir = bin_dir

    def run(self, tool, *arguments, check=True):
        run = subprocess.run([*command_of(os.path.join(self.bin_dir, tool)), *arguments],
                             capture_output=True, text=True)
        if check and run.returncode != 0:
            raise AssertionError("%s %s failed (%d): %s" % (tool, " ".join(arguments),
                                                             run.returncode, run.stderr))
        if run.returncode == 0:
            parse_written_vrts(run.stdout)
        return run

    def host_json(self, *arguments):
        return json.loads(self.run("orvu-host", "--json", *arguments).stdout)

    def synth(self, folder, *arguments):
        run = self.run("orvu-synth", "--out", folder, *arguments)
        return run.stdout.split("\n")[0].strip()


def parse_written_vrts(stdout):
    """Every VRT a command says it wrote must be well-formed XML."""
    for line in stdout.splitlines():
        if line.startswith("rpc.written[") and line.endswith(".vrt"):
            path = line.split(": ", 1)[1]
            try:
                ET.parse(path)
            except ET.ParseError as error:
                raise AssertionError("%s is not well-formed XML: %s" % (path, error))


def temporary_folder():
    return tempfile.TemporaryDirectory(prefix="orvu-bridges-")


def run_gdal(program, *arguments, stdin=None):
    run = subprocess.run([program, *arguments], input=stdin, capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (program, run.returncode, run.stderr))
    return run.stdout


def big_endian(data, offset, size):
    return int.from_bytes(data[offset:offset + size], "big")


def image_layout(path):
    """descriptor length, record length, prefix bytes, pixels, lines."""
    with open(path, "rb") as f:
        head = f.read(720)
        descriptor = big_endian(head, 8, 4)
        f.seek(descriptor)
        record = big_endian(f.read(12), 8, 4)
    prefix = int(head[280:284].decode("ascii"))
    pixels = int(head[248:256].decode("ascii"))
    lines = int(head[236:244].decode("ascii"))
    return descriptor, record, prefix, pixels, lines
