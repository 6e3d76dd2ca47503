#!/usr/bin/env python3
"""Writes data/vektrano.jmn, the Czech civil calendar of name days.

Each day's names come one a line ("DDMM;name"), so that every name is a whole
names field: the familiar-names check compares whole fields. The lines stand in
the order the name-day editor saves them (sorted by the names, byte order of
code page 1250), in code page 1250 with CR LF. Days without a name (the public
holidays) have no line. data/SOURCES.txt names the sources.

Run by hand from the repository root: python3 scripts/namedays/generate.py
"""
import pathlib

MONTHS = [
    # January
    ["", "Karina", "Radmila", "Diana", "Dalimil", "", "Vilma", "Čestmír", "Vladan",
     "Břetislav", "Bohdana", "Pravoslav", "Edita", "Radovan", "Alice", "Ctirad",
     "Drahoslav", "Vladislav", "Doubravka", "Ilona", "Běla", "Slavomír", "Zdeněk",
     "Milena", "Miloš", "Zora", "Ingrid", "Otýlie", "Zdislava", "Robin", "Marika"],
    # February
    ["Hynek", "Nela", "Blažej", "Jarmila", "Dobromila", "Vanda", "Veronika", "Milada",
     "Apolena", "Mojmír", "Božena", "Slavěna", "Věnceslav", "Valentýn", "Jiřina", "Ljuba",
     "Miloslava", "Gizela", "Patrik", "Oldřich", "Lenka", "Petr", "Svatopluk", "Matěj",
     "Liliana", "Dorota", "Alexandr", "Lumír", "Horymír"],
    # March
    ["Bedřich", "Anežka", "Kamil", "Stela", "Kazimír", "Miroslav", "Tomáš", "Gabriela",
     "Františka", "Viktorie", "Anděla", "Řehoř", "Růžena", "Rút, Matylda", "Ida",
     "Elena, Herbert", "Vlastimil", "Eduard", "Josef", "Světlana", "Radek", "Leona",
     "Ivona", "Gabriel", "Marián", "Emanuel", "Dita", "Soňa", "Taťána", "Arnošt", "Kvido"],
    # April
    ["Hugo", "Erika", "Richard", "Ivana", "Miroslava", "Vendula", "Heřman, Hermína", "Ema",
     "Dušan", "Darja", "Izabela", "Julius", "Aleš", "Vincenc", "Anastázie", "Irena",
     "Rudolf", "Valérie", "Rostislav", "Marcela", "Alexandra", "Evženie", "Vojtěch",
     "Jiří", "Marek", "Oto", "Jaroslav", "Vlastislav", "Robert", "Blahoslav"],
    # May
    ["", "Zikmund", "Alexej", "Květoslav", "Klaudie", "Radoslav", "Stanislav", "",
     "Ctibor", "Blažena", "Svatava", "Pankrác", "Servác", "Bonifác", "Žofie", "Přemysl",
     "Aneta", "Nataša", "Ivo", "Zbyšek", "Monika", "Emil", "Vladimír", "Jana", "Viola",
     "Filip", "Valdemar", "Vilém", "Maxmilián", "Ferdinand", "Kamila"],
    # June
    ["Laura", "Jarmil", "Tamara", "Dalibor", "Dobroslav", "Norbert", "Iveta, Slavoj",
     "Medard", "Stanislava", "Gita", "Bruno", "Antonie", "Antonín", "Roland", "Vít",
     "Zbyněk", "Adolf", "Milan", "Leoš", "Květa", "Alois", "Pavla", "Zdeňka", "Jan",
     "Ivan", "Adriana", "Ladislav", "Lubomír", "Petr, Pavel", "Šárka"],
    # July
    ["Jaroslava", "Patricie", "Radomír", "Prokop", "", "", "Bohuslava", "Nora",
     "Drahoslava", "Libuše, Amálie", "Olga", "Bořek", "Markéta", "Karolína", "Jindřich",
     "Luboš", "Martina", "Drahomíra", "Čeněk", "Ilja", "Vítězslav", "Magdaléna", "Libor",
     "Kristýna", "Jakub", "Anna", "Věroslav", "Viktor", "Marta", "Bořivoj", "Ignác"],
    # August
    ["Oskar", "Gustav", "Miluše", "Dominik", "Kristián", "Oldřiška", "Lada", "Soběslav",
     "Roman", "Vavřinec", "Zuzana", "Klára", "Alena", "Alan", "Hana", "Jáchym", "Petra",
     "Helena", "Ludvík", "Bernard", "Johana", "Bohuslav", "Sandra", "Bartoloměj", "Radim",
     "Luděk", "Otakar", "Augustýn", "Evelína", "Vladěna", "Pavlína"],
    # September
    ["Linda, Samuel", "Adéla", "Bronislav", "Jindřiška", "Boris", "Boleslav", "Regína",
     "Mariana", "Daniela", "Irma", "Denisa", "Marie", "Lubor", "Radka", "Jolana",
     "Ludmila", "Naděžda", "Kryštof", "Zita", "Oleg", "Matouš", "Darina", "Berta",
     "Jaromír", "Zlata", "Andrea", "Jonáš", "Václav", "Michal", "Jeroným"],
    # October
    ["Igor", "Olívie, Oliver", "Bohumil", "František", "Eliška", "Hanuš", "Justýna", "Věra",
     "Štefan, Sára", "Marina", "Andrej", "Marcel", "Renáta", "Agáta", "Tereza", "Havel",
     "Hedvika", "Lukáš", "Michaela", "Vendelín", "Brigita", "Sabina", "Teodor", "Nina",
     "Beáta", "Erik", "Šarlota", "", "Silvie", "Tadeáš", "Štěpánka"],
    # November
    ["Felix", "", "Hubert", "Karel", "Miriam", "Liběna", "Saskie", "Bohumír", "Bohdan",
     "Evžen", "Martin", "Benedikt", "Tibor", "Sáva", "Leopold", "Otmar, Mahulena", "",
     "Romana", "Alžběta", "Nikola", "Albert", "Cecílie", "Klement", "Emílie", "Kateřina",
     "Artur", "Xenie", "René", "Zina", "Ondřej"],
    # December
    ["Iva", "Blanka", "Svatoslav", "Barbora", "Jitka", "Mikuláš", "Benjamín", "Květoslava",
     "Vratislav", "Julie", "Dana", "Simona", "Lucie", "Lýdie", "Radana", "Albína",
     "Daniel", "Miloslav", "Ester", "Dagmar", "Natálie", "Šimon", "Vlasta", "Adam, Eva",
     "", "Štěpán", "Žaneta", "Bohumila", "Judita", "David", "Silvestr"],
]
DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def records():
    for month, days in enumerate(MONTHS, start=1):
        assert len(days) == DAYS_IN_MONTH[month - 1], month
        for day, names in enumerate(days, start=1):
            for name in filter(None, (n.strip() for n in names.split(","))):
                yield f"{day:02d}{month:02d}", name.encode("cp1250")


def main():
    lines = sorted(records(), key=lambda r: (r[1], r[0]))
    out = b"".join(key.encode("ascii") + b";" + name + b"\r\n" for key, name in lines)
    target = pathlib.Path(__file__).resolve().parents[2] / "data" / "vektrano.jmn"
    target.write_bytes(out)
    print(f"{target}: {len(lines)} lines")


if __name__ == "__main__":
    main()
