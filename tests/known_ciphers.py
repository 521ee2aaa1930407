"""A Russian text and the four classical ciphers written out over the 33
letters а б в г д е ё ж ... я, with keys the tests choose: what the page's
cipher tests encipher, so that they know the key the solver must find."""
import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent
PLAIN = (HERE / "fixtures" / "cipher_plain.txt").read_text(encoding="utf-8")
ALPHABET = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


# Each cipher as its maps: for each place of the period, the cipher
# letter's place in ALPHABET for each plain letter's.
def caesar(shift):
    return [[(p + shift) % 33 for p in range(33)]]


def affine(a, b):
    return [[(a * p + b) % 33 for p in range(33)]]


def vigenere(word):
    return [[(p + ALPHABET.index(k)) % 33 for p in range(33)] for k in word]


def substitution(seed):
    cipher_of = list(range(33))
    random.Random(seed).shuffle(cipher_of)
    return [cipher_of]


def enciphered(text, maps):
    out, place = [], 0
    for character in text:
        lower = character.lower()
        if len(lower) != 1 or lower not in ALPHABET:
            out.append(character)
            continue
        letter = ALPHABET[maps[place % len(maps)][ALPHABET.index(lower)]]
        place += 1
        out.append(letter if character == lower else letter.upper())
    return "".join(out)


def deciphered(text, maps):
    return enciphered(text, [[row.index(c) for c in range(33)] for row in maps])


def replaced(text, plain_letter, by):
    return text.replace(plain_letter, by).replace(plain_letter.upper(), by.upper())
