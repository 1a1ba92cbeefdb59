#!/usr/bin/env python3
"""Writes the text files of the standard installation dist/QZorW (Def files, document and inventory
texts, follow-up rules, PomSoub, KvdSoub, Dokum) in Windows-1250 with CR LF line ends.

Every fixed-width line is built by one function and checked column by column before it is written,
so running this script again reproduces the committed files byte for byte:

    python3 dist/tools/gen_dist.py            # writes dist/QZorW/...
    python3 dist/tools/gen_dist.py --check    # fails when a committed file differs
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "QZorW")
WORKSTATION_CISEL = "C:\\A_Run\\Aplikace\\QZorW\\Cisel\\"

# ---------------------------------------------------------------------------------------------
# Def lines


def def_line(width, number, name, heading, type_code, check=" ", kh=False, link=" ", n1=0, n2=0,
             n3=0, code_list="", word=""):
    """One Def line: width 1-3, name cell 5-34, heading 41-70, type 71-72, check 73, "KH" 75-76,
    I/P/N/K 78, numbers 79-80, 81-82, 84-85, code-list name 86-135, short word 141-150."""
    assert 0 < width <= 999 and len(type_code) == 2 and len(check) == 1
    assert len(name) <= 25 and len(heading) <= 30 and len(code_list) <= 50 and len(word) <= 10
    cols = [" "] * 150

    def put(pos, text):
        for i, ch in enumerate(text):
            cols[pos - 1 + i] = ch

    put(1, "%3d" % width)
    put(5, ("%3d. %s" % (number, name)).ljust(30)[:30])
    put(41, heading.ljust(30))
    put(71, type_code)
    put(73, check)
    if kh:
        put(75, "KH")
    if link != " ":
        put(78, link)
        put(79, "%02d" % n1)
        if link in "PNK":
            put(81, "%02d" % n2)
            put(84, "%02d" % n3)
    if code_list:
        put(86, code_list)
    if word:
        put(141, word)
    line = "".join(cols).rstrip()
    # Lines end after the type code at the earliest; a link of kind P/N/K needs a code-list name
    # (the reader takes links only from lines longer than 85 characters).
    if len(line) < 72:
        line = line.ljust(72)
    if link in "PNK" and link != " ":
        assert len(line) > 85, "a code-list link needs a code-list name"
    # Column checks: what the reader will take back.
    assert int(line[0:3]) == width
    assert line[4:34].split(". ", 1)[1].strip() == name
    assert line[40:70].rstrip() == heading
    assert line[70:72] == type_code
    assert (line[74:76] == "KH") == kh
    if code_list:
        assert line[85:135].replace(" ", "") == code_list.replace(" ", "")
    return line


def field(width, name, heading, type_code, check=" ", **kw):
    return (width, name, heading, type_code, check, kw)


def write_def(name, fields, expect_count, expect_widths=None, head_end=None):
    put_def_to("DefSoub", name, fields, expect_count, expect_widths, head_end)


def put_def_to(directory, name, fields, expect_count, expect_widths=None, head_end=None):
    lines = []
    for i, (width, fname, heading, type_code, check, kw) in enumerate(fields, start=1):
        lines.append(def_line(width, i, fname, heading, type_code, check, **kw))
    real = [f for f in fields if f[3] != "ZS"]
    assert len(real) == expect_count, (name, len(real))
    if expect_widths is not None:
        assert [f[0] for f in real] == expect_widths, name
    if head_end is not None:
        kh = [i for i, f in enumerate(real) if f[5].get("kh")]
        assert kh == [head_end], (name, kh)
    put_text(directory, name, lines)


# ---------------------------------------------------------------------------------------------
# Output

OUTPUT = {}


def put_text(directory, name, lines):
    text = "".join(line + "\r\n" for line in lines)
    OUTPUT[os.path.join(directory, name)] = text.encode("cp1250")


# ---------------------------------------------------------------------------------------------
# The stock tables


def stock_defs():
    cis = WORKSTATION_CISEL
    zors = [
        field(2, "Rok", "Rok", "LN", "C"),
        field(2, "Mes", "Mes", "LN", "C"),
        field(2, "Zav", "Zav", "LN", "C"),
        field(2, "Spr", "Spr", "LN", "C"),
        field(2, "Str", "Str", "LN", "C"),
        field(12, "KodMat", "Kod materialu", "PM", "C"),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "TrMat", "Tr.", "PM"),
        field(3, "MatSk", "Skup", "LN", "C"),
        # The price is a right-aligned text, not a number: summing balances must not total it.
        field(10, "Cena", "Cena", "LM", "N"),
        field(3, "MJ", "MJ", "PM", "V"),
        field(16, "Mnoz", "Mnozstvi", "N3", "N"),
        field(15, "Suma", "Suma EUR", "N2", "N"),
    ]
    write_def("ZorS.Def", zors, 13, [2, 2, 2, 2, 2, 12, 30, 3, 3, 10, 3, 16, 15])

    zoro = [
        field(2, "Rok", "Rok", "LN", "C"),
        field(2, "Mes", "Mes", "LN", "C"),
        field(2, "Zav", "Zav", "LN", "C"),
        field(2, "Spr", "Spr", "LN", "C"),
        field(2, "Str", "Str", "LN", "C"),
        field(5, "CisDokl", "Doklad", "LN", "C"),
        field(3, "DruhPoh", "Druh pohybu", "LN", "C", code_list=cis + "DP.Cds"),
        field(2, "PZav", "P.zav", "LN", "C"),
        field(2, "PSpr", "P.spr", "LN", "C"),
        field(2, "PStr", "P.str", "LN", "C"),
        field(30, "TextDokl", "Text dokladu", "PM"),
        field(10, "DatDokl", "Datum", "DT"),
        field(5, "NavDokl", "Navaz.dokl", "LN", "C", kh=True),
        field(4, "Rad", "Rad", "LN", "C"),
        field(12, "KodMat", "Kod materialu", "PM", "C"),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "TrMat", "Tr.", "PM"),
        field(3, "MatSk", "Skup", "LN", "C", code_list=cis + "MatSk.Cds"),
        # Activity: choosing it also fills item code 3 with the activity's analytic code
        # (code-list field 3, one value, into item column 7).
        field(4, "Kod1", "Cinnost", "LN", "C", link="P", n1=3, n2=1, n3=7,
              code_list=cis + "Cinn.Cds"),
        field(6, "Kod2", "Ucet/partner", "LN", "C", code_list=cis + "Konta.Cds"),
        field(4, "Kod3", "Analytika", "LN", "C", code_list=cis + "Cinn.Cds"),
        # Not a number field either: summed movements (stock cards) keep only quantity and amount,
        # so a material whose signed movements net to zero drops out.
        field(10, "Cena", "Cena", "LM", "N"),
        field(3, "MJ", "MJ", "PM", "V", code_list=cis + "MJ.Cds"),
        field(16, "Mnoz", "Mnozstvi", "N3", "N"),
        field(15, "Suma", "Suma EUR", "N2", "N"),
        field(30, "TextPol", "Text polozky", "PM"),
    ]
    write_def("ZorO.Def", zoro, 26,
              [2, 2, 2, 2, 2, 5, 3, 2, 2, 2, 30, 10, 5, 4, 12, 30, 3, 3, 4, 6, 4, 10, 3, 16, 15,
               30], head_end=12)

    ucto = [
        field(2, "Rok", "Rok", "LN", "C"),
        field(2, "Mes", "Mes", "LN", "C"),
        field(10, "KodUcKn", "Ucetni kniha", "PM"),
        field(5, "Davka", "Davka", "LN", "C"),
        field(4, "Radek", "Radek", "LN", "C"),
        field(2, "Zav", "Zav", "LN", "C"),
        field(2, "Spr", "Spr", "LN", "C"),
        field(2, "Str", "Str", "LN", "C"),
        field(6, "Ucet", "Ucet", "PM"),
        field(4, "Anal1", "Anal.1", "PM"),
        field(5, "Doklad", "Doklad", "LN", "C"),
        field(4, "Anal2", "Anal.2", "PM"),
        field(15, "MaDati", "Ma dati", "N2", "N"),
        field(15, "Dal", "Dal", "N2", "N"),
        field(10, "Datum", "Datum", "DT"),
        field(50, "Text", "Text", "PM"),
    ]
    # Not "UctO.Def": a drive that ignores case would take it for the rules' Ucto.Def.
    write_def("UctPr.Def", ucto, 16)


def code_list_defs():
    write_def("Mater.Def", [
        field(12, "KodMat", "Kod materialu", "PM", "C", link="I", n1=1),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "TrMat", "Tr.", "PM"),
        field(3, "MatSk", "Skup", "LN", "C"),
        field(3, "MJ", "MJ", "PM", "V"),
    ], 5)
    write_def("MatSk.Def", [
        field(3, "MatSk", "Skup", "LN", "C", link="I", n1=1),
        field(30, "Nazev", "Nazev skupiny", "PM"),
        field(30, "Pozn", "Poznamka", "PM"),
    ], 3)
    write_def("MJ.Def", [
        field(3, "MJ", "MJ", "PM", "V", link="I", n1=1),
        field(20, "Nazev", "Merna jednotka", "PM"),
    ], 2)
    write_def("DP.Def", [
        field(3, "DruhPoh", "Druh pohybu", "LN", "C", link="I", n1=1),
        field(30, "Nazev", "Nazev pohybu", "PM"),
    ], 2)
    write_def("Cinn.Def", [
        field(4, "Cinn", "Cinnost", "LN", "C", link="I", n1=1),
        field(30, "Nazev", "Nazev cinnosti", "PM"),
        field(4, "Anal", "Analytika", "LN", "C"),
    ], 3)
    write_def("Konta.Def", [
        field(6, "Konto", "Ucet/partner", "LN", "C", link="I", n1=1),
        field(30, "Nazev", "Nazev", "PM"),
    ], 2)
    write_def("Ucto.Def", [
        field(3, "DruhPoh", "Druh pohybu", "LN", "C", link="I", n1=1),
        field(3, "MatSk", "Skup", "LN", "C", link="I", n1=2),
        field(6, "Ucet1", "Prvni ucet", "PM"),
        field(6, "Ucet2", "Druhy ucet", "PM"),
    ], 4)


def dos_defs():
    # Records of the character-mode generation: a 14-byte record header of the Kvadra format, then
    # the fields. Numbers with decimals are "N" fields; prices are texts kept in their width.
    head = field(14, "HlavKvd", "Hlavicka vety", "ZS")
    write_def("DosZorS.Def", [
        head,
        field(2, "Zav", "Zav", "LN"),
        field(2, "Spr", "Spr", "LN"),
        field(2, "Str", "Str", "LN"),
        field(12, "KodMat", "Kod materialu", "PM"),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "TrMat", "Tr.", "PM"),
        field(3, "MatSk", "Skup", "LN"),
        field(10, "Cena", "Cena", "LM"),
        field(3, "MJ", "MJ", "PM"),
        field(14, "Mnoz", "Mnozstvi", "N3"),
        field(14, "Suma", "Suma", "N2"),
    ], 11)
    write_def("DosZorO.Def", [
        head,
        field(3, "DruhPoh", "Druh pohybu", "LN"),
        field(2, "Zav", "Zav", "LN"),
        field(2, "Spr", "Spr", "LN"),
        field(2, "Str", "Str", "LN"),
        field(2, "PZav", "P.zav", "LN"),
        field(2, "PSpr", "P.spr", "LN"),
        field(2, "PStr", "P.str", "LN"),
        field(30, "TextDokl", "Text dokladu", "PM"),
        field(6, "DatDokl", "Datum RRMMDD", "PM"),
        field(5, "CisDokl", "Doklad", "LN"),
        field(4, "Rad", "Rad", "N0"),
        field(12, "KodMat", "Kod materialu", "PM"),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "TrMat", "Tr.", "PM"),
        field(3, "MatSk", "Skup", "LN"),
        field(6, "Kod2", "Ucet/partner", "LN"),
        field(4, "Kod1", "Cinnost", "LN"),
        field(4, "Kod3", "Analytika", "LN"),
        field(10, "Cena", "Cena", "LM"),
        field(3, "MJ", "MJ", "PM"),
        field(14, "Mnoz", "Mnozstvi", "N3"),
        field(14, "Suma", "Suma", "N2"),
        field(30, "TextPol", "Text polozky", "PM"),
    ], 23)
    write_def("DosDP.Def", [
        head,
        field(3, "DruhPoh", "Druh pohybu", "LN"),
        field(30, "Nazev", "Nazev pohybu", "PM"),
    ], 2)
    write_def("DosMS.Def", [
        head,
        field(3, "MatSk", "Skup", "LN"),
        field(30, "Nazev", "Nazev skupiny", "PM"),
    ], 2)
    write_def("DosMater.Def", [
        head,
        field(12, "KodMat", "Kod materialu", "PM"),
        field(30, "NazMat", "Nazev materialu", "PM"),
        field(3, "MatSk", "Skup", "LN"),
        field(3, "MJ", "MJ", "PM"),
    ], 4)


def pelor_defs():
    # Layouts of the finance application's partner lists, used to make the demo's copies of them.
    put_def_to("../pelor", "Odber.Def", [
        field(6, "Kod", "Kod odberatele", "LN", "C", link="I", n1=1),
        field(8, "Ico", "ICO", "LN", "C"),
        field(12, "Dic", "DIC", "PM"),
        field(25, "Mesto", "Mesto", "PM"),
        field(30, "Nazev1", "Nazev", "PM"),
        field(30, "Nazev2", "Nazev - pokracovani", "PM"),
    ], 6)
    put_def_to("../pelor", "Dodav.Def", [
        field(6, "Kod", "Kod dodavatele", "LN", "C", link="I", n1=1),
        field(30, "Nazev", "Nazev", "PM"),
        field(25, "Mesto", "Mesto", "PM"),
    ], 3)


# ---------------------------------------------------------------------------------------------
# Follow-up rules and document templates

def genpoh():
    lines = [
        "DP  Navazujici doklady (druh pohybu, O=partner, P=vlastni, S=jako predchozi)",
        # An issue by transfer to another unit produces the receipt by transfer there.
        "510  410 O",
        # An issue for repair in another unit: receipt for repair there.
        "515  415 O",
    ]
    for rule in lines[1:]:
        assert len(rule) >= 10
    put_text("DefSoub", "GenPoh.Def", lines)


# The frame's lines: the border, 182 characters inside (positions 2-183) and the border at 184, so
# that the "|Celkem" line (183 characters and "|") and the rule after it close on the border.
FRAME = 184
# The shortened listing keeps characters 1-40 and 87 onward of every frame line.
SHORT_KEEP, SHORT_RESUME = 40, 87
HEAD_POS = [112, 116, 120, 124, 128, 132, 138, 142, 147, 152, 158, 168, 179]
ITEM_POS = [2, 15, 41, 48, 53, 59, 70, 86, 97, 101, 118, 134]


def overlay(line, pos, text):
    line = line.ljust(pos - 1 + len(text))
    return line[:pos - 1] + text + line[pos - 1 + len(text):]


def framed(text=""):
    return overlay("|" + " " * (FRAME - 2) + "|", 2, text)


def rule_line(ch="-"):
    return "|" + ch * (FRAME - 2) + "|"


def signatures():
    """The signature line: issued by in 2-40 and the rest from 87 on, so that the shortened listing
    keeps every signature."""
    line = framed(" Vystavil: ............................")
    line = overlay(line, SHORT_RESUME, " Schvalil: ...........................")
    line = overlay(line, 129, "Prevzal: ............................")
    return overlay(line, 168, "Datum: ........")


def dokl():
    top = "+" + "-" * (FRAME - 2) + "+"
    captions = ["Rok", "Mes", "Zav", "Spr", "Str", "Dokl.", "DP", "PZav", "PSpr", "PStr",
                "Text", "Datum", "Nav."]
    title = framed(" DOKLAD O POHYBU MATERIALU")
    for pos, cap in zip(HEAD_POS, captions):
        title = overlay(title, pos, cap)
    values = framed(" Jednotka, cislo a druh dokladu:")
    item_caps = ["Kod mat.", "Nazev materialu", "Tr.", "Skup", "Cinn", "Ucet", "Anal.",
                 "      Cena", "MJ", "        Mnozstvi", "       Suma EUR", "Text polozky"]
    items_title = framed()
    for pos, cap in zip(ITEM_POS, item_caps):
        items_title = overlay(items_title, pos, cap)
    pattern = framed()
    lines = [
        top,              # 1
        title,            # 2
        rule_line(),      # 3
        values,           # 4: header values are laid over this line
        rule_line(),      # 5
        items_title,      # 6
        rule_line(),      # 7
        pattern,          # 8: item pattern
        rule_line(),      # 9: closes the items, written again as a full rule after the total
        framed(),
        signatures(),
        framed(),
        "+" + "-" * (FRAME - 2) + "+",
    ]
    for line in lines:
        assert len(line) == FRAME, (len(line), line)
    for pos, cap in zip(HEAD_POS, captions):
        assert title[pos - 1:pos - 1 + len(cap)] == cap
    for line in lines:
        assert line[SHORT_KEEP:SHORT_RESUME - 1].strip(" -") == "" or line is title or line is items_title, line
    put_text("DefSoub", "Dokl.Def", lines)
    put_text("DefSoub", "DoklP.Def", [
        "",
        "  Rurozudo dudorovur",
        "  Sklad materialu",
        "",
    ])
    put_text("DefSoub", "DoklZ.Def", [
        "",
        "  Doklad byl vytvoren programem ZorW.",
        "",
    ])


def inventory_texts():
    put_text("DefSoub", "InvP.Def", [
        "INVENTURNI SOUPIS ZASOB MATERIALU|0|Courier New|12||BOLD",
        "Obdobi: #OBD     Vytisteno: #DAT  #CAS|0|Courier New|10|",
        "",
    ])
    put_text("DefSoub", "InvR.Def", [
        "Skutecny stav    Rozdil",
        "_____________  ________",
    ])
    put_text("DefSoub", "InvZ.Def", [
        "",
        "Inventuru provedli: ......................  ......................  Podpis: ..........",
    ])


# ---------------------------------------------------------------------------------------------
# PomSoub, KvdSoub, Dokum

def pomsoub():
    put_text("PomSoub", "ZorInic.TXT", [
        "01 Rurozudo dudorovur",
        "11 Sprava",
        "01 Stredisko",
        "C:\\Zor",
    ])
    put_text("PomSoub", "ZorObd.Txt", ["26 01"])


def kvdsoub():
    # ZorW puts the period's transfer file (YYMM + unit + 5301ZorWUctPr.Cds) in place of the first
    # line when it hands the list to the browser.
    put_text("KvdSoub", "Zor_Uct.Kvd", [
        "\\QZorW\\Prevody\\ZorWUctPr.Cds",
        "\\QZorW\\DefSoub\\UctPr.Def",
        "ZorW",
        "Prevod do ucetnictvi",
        "Zobrazeni",
    ])


def rtf(title, paragraphs):
    return (["{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}",
             "\\f0\\fs20{\\b " + title + "}\\par"] +
            ["\\par " + p for p in paragraphs] + ["}"])


def dokum():
    put_text("Dokum", "ZorDokl.Rtf", rtf("Doklady o pohybu materialu", [
        "Hlavicka dokladu: rok, mesic, zavod, sprava, stredisko, cislo dokladu, druh pohybu,",
        "partnerska jednotka, text, datum a cislo navazujiciho dokladu.",
        "Druhy pohybu pod 500 jsou prijmy, od 500 vydaje; 100 je pocatecni stav.",
        "Ctrl+F1 zobrazi ciselnik sloupce nebo seznam dokladu, Ctrl+Tab prepina mezi hlavickou",
        "a polozkami, F9 prenese udaj z predchoziho radku, Ins vlozi a Ctrl+Del zrusi radek.",
        "Vydej je mozny jen do vyse stavu na stredisku podle ceniku; cenik obnovite tlacitkem",
        "Cenik.",
        "Vydej prevodem (510) na jine stredisko vytvori na partnerskem stredisku prijem (410).",
    ]))
    # One paragraph per entry; "\\" in the RTF text is a backslash.
    put_text("Dokum", "ZorObn.Rtf", rtf("Obnova dat po havarii", [
        "Obnovi soubor aktualniho obdobi z archivni generace v adresari \\\\QZorW\\\\Archiv "
        "na datovem disku.",
        "Mesicni obraty: obnovi soubor obratu aktualniho obdobi.",
        "Pocatecni mesicni stavy: obnovi soubor pocatecnich stavu aktualniho obdobi.",
        "Po vyberu souboru se jeho obsah zobrazi v prohlizeci tabulek; po zavreni prohlizece "
        "program pozada o potvrzeni a teprve potom soubor nahradi. Soubor, ktery neni tabulkou "
        "spravne struktury, obnoven nebude.",
        "Archivni generace vznikaji pri spusteni programu a prikazem Servis - Archivace - "
        "Ulozeni dat; nejnovejsi generace ma nejvyssi cislo.",
    ]))


# ---------------------------------------------------------------------------------------------

def main():
    stock_defs()
    code_list_defs()
    dos_defs()
    pelor_defs()
    genpoh()
    dokl()
    inventory_texts()
    pomsoub()
    kvdsoub()
    dokum()
    check = "--check" in sys.argv
    bad = 0
    for rel, data in sorted(OUTPUT.items()):
        path = os.path.normpath(os.path.join(ROOT, rel))
        if check:
            with open(path, "rb") as f:
                if f.read() != data:
                    print("differs:", path)
                    bad += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if bad:
        sys.exit(1)
    print("%d files %s" % (len(OUTPUT), "checked" if check else "written"))


if __name__ == "__main__":
    main()
