#!/usr/bin/env python3
"""Writes a deterministic Windows-1251 Russian text with CR LF line ends."""
import random
import sys

WORDS = ("и в не на я быть он с что а по это она этот к но они мы как из у который то за свой "
         "весь год от так о для ты же все тот мочь вы человек такой его сказать только или ещё "
         "бы себя один как уже до время если сам когда другой вот говорить наш мой знать стать "
         "при чтобы дело жизнь кто первый очень два день её новый рука даже во со раз где там "
         "под можно ну какой после их работа без самый потом надо хотеть ли слово идти большой "
         "должен место иметь ничто Россия Москва ёлка Ёж объём подъезд щука съешь экран юность").split()


def main() -> None:
    path, size = sys.argv[1], int(sys.argv[2])
    rng = random.Random(1251)
    lines = []
    for _ in range(20000):
        words = []
        length = 0
        while length < 60:
            word = rng.choice(WORDS)
            if rng.random() < 0.08:
                word = word.capitalize()
            words.append(word)
            length += len(word) + 1
        lines.append((" ".join(words) + ".\r\n").encode("cp1251"))
    block = b"".join(lines)
    with open(path, "wb") as out:
        written = 0
        while written < size:
            piece = block[: size - written]
            out.write(piece)
            written += len(piece)


if __name__ == "__main__":
    main()
