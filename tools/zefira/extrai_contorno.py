#!/usr/bin/env python3
"""Extracts the outline of Brazil and of its states from the Digital Chart of the World as
packaged for Debian (gmt-dcw), simplified for a map about 450 pixels wide, into
dados/contorno_brasil.txt. Run once by hand; the build only reads the text it writes.

Needs the Debian packages gmt-dcw (the data) and netcdf-bin (ncdump).
    python3 tools/zefira/extrai_contorno.py
"""
import os
import re
import subprocess

ARQUIVO_DCW = "/usr/share/gmt-dcw/dcw-gmt.nc"
TOLERANCIA = 0.02  # degrees kept by the simplification (about a fifth of a map pixel)
MENOR_ILHA = 0.15  # islands whose box is smaller than this (degrees) are left out


def ler_variaveis(nomes):
    saida = subprocess.run(["ncdump", "-v", ",".join(nomes), ARQUIVO_DCW], check=True,
                           capture_output=True, text=True).stdout
    cabecalho, dados = saida.split("\ndata:", 1)
    valores = {}
    for nome in nomes:
        m = re.search(r"\n %s =(.*?);" % nome, dados, re.S)
        valores[nome] = [None if v.strip() == "_" else int(v)
                         for v in m.group(1).replace("\n", " ").split(",") if v.strip()]
    atributos = {}
    for nome in nomes:
        for chave in ("min", "scale"):
            m = re.search(r"\t\t%s:%s = ([-0-9.eE]+) ;" % (nome, chave), cabecalho)
            atributos[(nome, chave)] = float(m.group(1))
    return valores, atributos


def poligonos(prefixo):
    lon, lat = prefixo + "_lon", prefixo + "_lat"
    valores, atrib = ler_variaveis([lon, lat])
    lista, atual = [], []
    for x, y in zip(valores[lon], valores[lat]):
        if x is None or y is None:
            if atual:
                lista.append(atual)
            atual = []
            continue
        gx = atrib[(lon, "min")] + x / atrib[(lon, "scale")]
        gy = atrib[(lat, "min")] + y / atrib[(lat, "scale")]
        atual.append((gx - 360.0 if gx > 180.0 else gx, gy))
    if atual:
        lista.append(atual)
    return lista


def simplifica(pontos, tol):
    """Douglas-Peucker, iterative."""
    if len(pontos) < 3:
        return pontos
    manter = [False] * len(pontos)
    manter[0] = manter[-1] = True
    pilha = [(0, len(pontos) - 1)]
    while pilha:
        i, j = pilha.pop()
        (x0, y0), (x1, y1) = pontos[i], pontos[j]
        dx, dy = x1 - x0, y1 - y0
        n = (dx * dx + dy * dy) ** 0.5
        pior, k = -1.0, -1
        for m in range(i + 1, j):
            px, py = pontos[m]
            d = abs(dy * (px - x0) - dx * (py - y0)) / n if n > 0 else ((px - x0) ** 2 + (py - y0) ** 2) ** 0.5
            if d > pior:
                pior, k = d, m
        if k >= 0 and pior > tol:
            manter[k] = True
            pilha += [(i, k), (k, j)]
    return [p for p, f in zip(pontos, manter) if f]


def grande(p):
    xs = [x for x, _ in p]
    ys = [y for _, y in p]
    return max(max(xs) - min(xs), max(ys) - min(ys)) >= MENOR_ILHA


def main():
    estados = [l.split()[1] for l in open("/usr/share/gmt-dcw/dcw-states.txt", encoding="utf-8")
               if l.startswith("BR ")]
    destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dados", "contorno_brasil.txt")
    with open(destino, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Outline of Brazil (\"pais\") and of its states (\"estado XX\"): longitude and latitude in\n"
                "# degrees, one polygon per block. Extracted by extrai_contorno.py from the Digital Chart\n"
                "# of the World of the Debian package gmt-dcw (LGPL-3+), simplified to %.2f degrees;\n"
                "# islands smaller than %.2f degrees left out.\n" % (TOLERANCIA, MENOR_ILHA))
        for p in poligonos("BR"):
            if grande(p):
                f.write("pais\n")
                for x, y in simplifica(p, TOLERANCIA):
                    f.write("%.3f %.3f\n" % (x, y))
        for uf in estados:
            for p in poligonos("BR" + uf):
                if grande(p):
                    f.write("estado %s\n" % uf)
                    for x, y in simplifica(p, TOLERANCIA * 1.5):
                        f.write("%.3f %.3f\n" % (x, y))


if __name__ == "__main__":
    main()
