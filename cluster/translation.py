"""The job's messages in the user's language, from letterfreq's own
catalogue (the same domain, in the share/locale folder that the letterfreq
it runs finds beside itself), English where there is none or the locale
asks for it."""
import gettext
import locale
import os
import shutil

DOMAIN = "letterfreq"


class _Catalogue:
    """English until use_catalogue_of finds one."""
    translations = gettext.NullTranslations()


def _messages_locale():
    for name in ("LC_ALL", "LC_MESSAGES", "LANG"):
        if os.environ.get(name):
            return os.environ[name]
    return "C"


def use_catalogue_of(letterfreq):
    """Looks where the program `letterfreq` (a path, or a name on PATH)
    looks: share/locale beside it (the build tree), or ../share/locale (an
    installed one). As in C, LANGUAGE counts only where the locale is not C.
    The system's reasons (an OSError's strerror) take the locale's language
    too, as letterfreq's do: Python sets only the characters' locale."""
    try:
        locale.setlocale(locale.LC_MESSAGES, "")
    except locale.Error:
        pass  # a locale that this system does not have: the C library's English
    if _messages_locale() in ("C", "POSIX"):
        return
    program = shutil.which(letterfreq)
    if program is None:
        return
    folder = os.path.dirname(os.path.realpath(program))
    for relative in ("share/locale", "../share/locale"):
        candidate = os.path.join(folder, relative)
        if os.path.isdir(candidate):
            _Catalogue.translations = gettext.translation(DOMAIN, candidate, fallback=True)
            return


def _(text):
    return _Catalogue.translations.gettext(text)


def ngettext(one, many, count):
    return _Catalogue.translations.ngettext(one, many, count)
