#!/usr/bin/env python3
"""Writes the ciphertexts of the --solve transcripts into tests/fixtures:
a Caesar line, a Vigenère text and a substitution cryptogram, each in the
encoding its name says, with CR LF line ends where the name says crlf.
The ciphers are the program's: the 33 letters in alphabet order (ё after
е), upper case as lower, every other character as it is.

    tools/make_cipher_fixtures.py tests/fixtures
"""
import pathlib
import random
import sys

ALPHABET = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"

CAESAR = "Шифр Цезаря сдвигает каждую букву на три места вперёд.\n"
VIGENERE = (
    "Шифр Виженера долго считали нераскрываемым: одна и та же буква открытого текста "
    "становится разными буквами шифра, смотря по тому, на какую букву ключа она пришлась. "
    "Но ключ повторяется, и если знать его длину, текст распадается на столбцы, каждый из "
    "которых зашифрован простым сдвигом. Длину ключа выдаёт индекс совпадений: в столбцах "
    "правильной длины буквы распределены так же неровно, как в обычном русском тексте, а при "
    "неверной длине они перемешаны почти равномерно. Затем каждый столбец решается отдельно "
    "по частотам букв, и остаётся лишь прочитать открытый текст.\n"
    "Чем длиннее текст и короче ключ, тем надёжнее такой разбор.\n")
SUBSTITUTION = (
    "Простая замена ставит вместо каждой буквы другую, всегда одну и ту же. Частоты букв при "
    "этом сохраняются, только принадлежат уже другим знакам: самая частая буква шифра, скорее "
    "всего, означает о, за ней идут е, а и и. Дальше помогают сочетания букв и короткие слова, "
    "которые угадываются по своей длине и месту в предложении. Так, шаг за шагом, из "
    "бессмысленного набора знаков снова проступает живая речь.\n")

# name, text, cipher, encoding, line ends
FIXTURES = [
    ("cipher_caesar.utf-8.txt", CAESAR, "caesar", "utf-8", "\n"),
    ("cipher_caesar.cp866.txt", CAESAR, "caesar", "cp866", "\r\n"),
    # All capitals, as classical ciphertext is written: its case tells no encoding.
    ("cipher_caesar_capitals.cp1251.txt", VIGENERE.upper(), "caesar", "cp1251", "\r\n"),
    ("cipher_vigenere.koi8-r.txt", VIGENERE, "vigenere", "koi8_r", "\n"),
    ("cipher_vigenere.utf-16le.txt", VIGENERE, "vigenere", "utf-16", "\r\n"),
    ("cipher_substitution.cp1251.txt", SUBSTITUTION, "substitution", "cp1251", "\r\n"),
    ("cipher_substitution.mac-cyrillic.txt", SUBSTITUTION, "substitution", "mac_cyrillic", "\n"),
]


def mapped(text, shift_of, alphabet=ALPHABET):
    """Each letter of the alphabet moved by shift_of(its place among those
    letters, its index); every other character as it is."""
    out = []
    place = 0
    for c in text:
        lower = c.lower()
        if lower in alphabet:
            letter = shift_of(place, alphabet.index(lower))
            place += 1
            out.append(letter.upper() if c != lower else letter)
        else:
            out.append(c)
    return "".join(out)


def enciphered(text, cipher):
    if cipher == "caesar":
        return mapped(text, lambda _, i: ALPHABET[(i + 3) % 33])
    if cipher == "vigenere":
        key = [ALPHABET.index(c) for c in "шифр"]
        return mapped(text, lambda n, i: ALPHABET[(i + key[n % len(key)]) % 33])
    letters = list(ALPHABET)
    random.Random(7).shuffle(letters)
    return mapped(text, lambda _, i: letters[i])


def main():
    folder = pathlib.Path(sys.argv[1])
    for name, text, cipher, codec, line_end in FIXTURES:
        data = enciphered(text, cipher).replace("\n", line_end).encode(codec)
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
