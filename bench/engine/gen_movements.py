#!/usr/bin/env python3
"""Writes a movement table (the 26 fields of ZorO.Def, values as the program stores them: full-width
texts, zero-padded codes, right-aligned numbers with a decimal comma, DD.MM.YYYY dates) both as a table
file (.Cds, the program's SQLite table format) and as a TSV dump with the same rows.

usage: gen_movements.py ROWS DEF OUT.Cds OUT.tsv
"""
import random
import sqlite3
import sys


def read_def(path):
    fields = []
    with open(path, "rb") as f:
        for raw in f.read().split(b"\r\n"):
            line = raw.decode("cp1250")
            if len(line) < 72 or line[70:72] == "ZS":
                continue
            cell = line[4:34]
            dot = cell.find(".")
            name = (cell[dot + 2:] if dot >= 0 else cell[1:])[:25].strip()
            fields.append((name, int("".join(c for c in line[0:3] if c.isdigit()) or 0), line[70:72]))
    return fields


def num(x, width, decimals):
    return f"{x:.{decimals}f}".replace(".", ",").rjust(width)


def main():
    rows, def_path, cds_path, tsv_path = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    fields = read_def(def_path)
    assert len(fields) == 26, len(fields)
    rnd = random.Random(2024)
    words = ["SROUB", "MATKA", "PODLOZKA", "TRUBKA", "KABEL", "LEPIDLO", "BARVA", "PLECH", "DRAT", "FILTR"]
    materials = []
    for m in range(5000):
        name = f"{rnd.choice(words)} {rnd.choice(words)} {m:05d}"
        materials.append((f"M{m:07d}".ljust(12), name.ljust(30)[:30], f"{m % 120:03d}", rnd.choice(["ks ", "kg ", "m  "]),
                          rnd.uniform(0.5, 900.0), f"{m % 10 + 1:04d}", f"{(m % 20 + 1) * 1000:06d}", f"{m % 5 + 1:04d}"))
    db = sqlite3.connect(cds_path)
    db.executescript(
        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL,"
        " size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE records(rec INTEGER PRIMARY KEY, " + ", ".join(f"f{i}" for i in range(1, 27)) + ");")
    db.executemany("INSERT INTO meta VALUES(?, ?)", [("format", "zorw-table"), ("version", "1"), ("index", "")])
    db.executemany("INSERT INTO fields VALUES(?, ?, 'text', ?, 0)",
                   [(i + 1, name, width) for i, (name, width, _) in enumerate(fields)])

    def generate():
        doc = 0
        n = 0
        while n < rows:
            doc += 1
            month = rnd.randint(1, 12)
            day = rnd.randint(1, 28)
            kind = rnd.choice(["100", "110", "510", "520", "530"])
            head = ["24", f"{month:02d}", "01", f"{rnd.randint(1, 2):02d}", f"{rnd.randint(1, 5):02d}",
                    f"{doc % 100000:05d}", kind, "01", f"{rnd.randint(1, 3):02d}", f"{rnd.randint(1, 20):02d}",
                    f"Doklad {doc:07d}".ljust(30), f"{day:02d}.{month:02d}.2024", "00000"]
            for item in range(rnd.randint(1, 8)):
                if n >= rows:
                    break
                code, name, group, unit, price, kod1, kod2, kod3 = materials[rnd.randrange(len(materials))]
                qty = rnd.randint(1, 50000) / 1000.0
                if kind >= "5":
                    qty = -qty
                yield (n + 1, *head, f"{item + 1:04d}", code, name, "   ", group, kod1, kod2, kod3, num(price, 10, 2), unit,
                       num(qty, 16, 3), num(price * qty, 15, 2), f"Polozka {n + 1:08d}".ljust(30))
                n += 1

    with open(tsv_path, "w", encoding="utf-8", newline="\n") as tsv:
        batch = []
        for row in generate():
            batch.append(row)
            tsv.write("\t".join(row[1:]) + "\n")
            if len(batch) == 50000:
                db.executemany(f"INSERT INTO records VALUES({', '.join('?' * 27)})", batch)
                batch = []
        if batch:
            db.executemany(f"INSERT INTO records VALUES({', '.join('?' * 27)})", batch)
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
