"""check_readme_recipe.py HEADLESS README WORK_DIR: the README's numpy recipe for writing a model
("Model files written by other tools") runs and keeps its lines within 80 columns; its formats keep
the widest values within 80 columns, and models written with them at map coordinates list every
position to the centimetre (CHECK). Without numpy the recipe runs on a stand-in of the two calls it
makes (savetxt writes rows as numpy does)."""
import os
import re
import subprocess
import sys
import types

headless, readme, work = (os.path.abspath(a) for a in sys.argv[1:4])
os.makedirs(work, exist_ok=True)
os.chdir(work)

# The first indented block that starts with "import numpy as np".
lines = open(readme, encoding="utf-8").read().splitlines()
start = lines.index("    import numpy as np")
block = []
for text in lines[start:]:
    if text and not text.startswith("    "):
        break
    block.append(text[4:])
recipe = "\n".join(block).rstrip() + "\n"

try:
    import numpy  # noqa: F401
except ImportError:
    stand_in = types.ModuleType("numpy")
    stand_in.array = lambda rows: [[float(v) for v in row] for row in rows]

    def savetxt(f, rows, fmt="%.18e", delimiter=" ", newline="\n"):
        for row in rows:
            forms = [fmt] * len(row) if isinstance(fmt, str) else list(fmt)
            f.write(delimiter.join(form % v for form, v in zip(forms, row)) + newline)

    stand_in.savetxt = savetxt
    sys.modules["numpy"] = stand_in

# The recipe runs and its own lines keep within 80 columns.
exec(recipe, {})
failed = []
for n, text in enumerate(open("model.cmd").read().splitlines(), 1):
    if len(text.rstrip()) > 80:
        failed.append("the recipe's model.cmd line %d: %d columns" % (n, len(text.rstrip())))

# Its formats, on positions at map coordinates to the centimetre (Gauss-Krueger-like and UTM) and on
# the widest values the formats can meet.
forms = {name: eval(expr, {}) for name, expr in
         re.findall(r"np\.savetxt\(f, (\w+), fmt=(.+?)\)\s*(?:#.*)?$", recipe, re.MULTILINE)}
if set(forms) != {"wells", "rivers"}:
    failed.append("the recipe's savetxt calls: %s" % sorted(forms))
    forms = {"wells": "%.18e", "rivers": "%.18e"}


def line(form, row):
    return " ".join(f % v for f, v in zip([form] * len(row) if isinstance(form, str) else form, row))


widest = -12345678.125, -1.2345678901234567e-300
for name, count, positions in (("wells", 4, 2), ("rivers", 5, 4)):
    text = line(forms[name], [widest[0]] * positions + [widest[1]] * (count - positions))
    if len(text) > 80:
        failed.append("%s: %d columns: %s" % (name, len(text), text))

wells = [[4504130.55, 5712480.72, 400.0, 0.3], [4503560.95, 5712010.44, 250.0, 0.25],
         [4504640.45, 5709990.05, -150.0, 0.2]]
rivers = [[4504000.25, 5709000.75, 4504150.55, 5711000.25, 21.645],
          [4504150.55, 5711000.25, 4504320.15, 5712600.85, 21.5]]
utm = -4050000.0  # the same model at UTM eastings (4.5e5)
models = []
for shift in (0.0, utm):
    w = [[r[0] + shift] + r[1:] for r in wells]
    v = [[r[0] + shift, r[1], r[2] + shift] + r[3:] for r in rivers]
    models.append((w, v))



def numbers(text):
    return [float(w) for w in text.split() if re.fullmatch(r"[-+]?\d+(\.\d*)?([Ee][-+]?\d+)?", w)]


def listed(out, heading, count, fields):
    """The position fields of the count rows under the last listing heading that matches."""
    text = out.splitlines()
    at = max([i for i, l in enumerate(text) if re.search(heading, l)], default=len(text))
    return [fields(r) for r in [numbers(l) for l in text[at + 1:] if numbers(l)][:count]]


for k, (w, v) in enumerate(models):
    name = "model_%d.cmd" % k
    with open(name, "w") as f:
        f.write("AQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWELL\nGIVE\n")
        f.write("".join(line(forms["wells"], r) + "\n" for r in w))
        f.write("RETU\nLINE\nHEAD\n")
        f.write("".join(line(forms["rivers"], r) + "\n" for r in v))
        f.write("RETU\nREFE\n%.3f %.3f 24\nRETU\nSOLV\nCHEC\n" % (v[0][0] - 8000.0, v[0][1]))
        f.write("WELL\nRANG GIVE 1 %d\nINPU\nRETU\n" % len(w))
        f.write("LINE\nRANG HEAD 1 %d\nENDS\nRETU\nRETU\nSTOP\n" % len(v))
    out = subprocess.run([headless, name], capture_output=True, text=True).stdout
    refused = [l for l in out.splitlines() if "+++" in l]
    if refused:
        failed.append(name + ": " + "\n".join(refused))
    checks = list(zip([r[:2] for r in w], listed(out, r"\bXW\s+YW\b", len(w), lambda r: r[1:3])))
    checks += list(zip([r[:4] for r in v], listed(out, r"\bXS\s+YS\b", len(v), lambda r: r[2:6])))
    if len(checks) != len(w) + len(v):
        failed.append(name + ": listing rows missing")
    for given, got in checks:
        if len(got) != len(given) or any(abs(a - b) > 0.005 for a, b in zip(given, got)):
            failed.append("%s: given at %s, listed at %s" % (name, given, got))

print("\n".join(failed) if failed else "the recipe keeps every position to the centimetre within 80 columns")
sys.exit(1 if failed else 0)
