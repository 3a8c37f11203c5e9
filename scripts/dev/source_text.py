"""The code of a C++, Java or JavaScript source with its comments and literals blanked, for the
text checks under scripts/dev: offsets and line breaks stay where they were."""
import re

HEX = set("0123456789abcdefABCDEF")


def strip(text):
    """Comments and string, character and template literals blanked (newlines kept, so lines stay)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            j = text.find(close, i + m.end())
            j = n if j < 0 else j + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif (c == "'" and 0 < i < n - 1 and text[i - 1] in HEX and text[i + 1] in HEX
              and (text[i - 1].isdigit() or text[i - 2:i].lower() != "u8")):  # a digit separator: 1'000
            out.append(c)
            i += 1
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c and (c == "`" or text[j] != "\n"):
                j += 2 if text[j] == "\\" else 1
            closed = j < n and text[j] == c
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:min(j, n)]) + (c if closed else ""))
            i = j + 1 if closed else j
        else:
            out.append(c)
            i += 1
    return "".join(out)
