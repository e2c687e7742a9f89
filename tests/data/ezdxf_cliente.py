#!/usr/bin/env python3
"""Checks drawings with ezdxf, the DXF library the tests use as an outside client.

  ezdxf_cliente.py verificar ARQUIVO   reads the drawing, audits it and prints a summary
                                       (exit 0 only when it reads and the audit finds no error)
  ezdxf_cliente.py gerar ARQUIVO       writes a drawing with layers, lines and one polyline
"""
import sys

try:
    import ezdxf
except ImportError:
    print("python3-ezdxf não está instalado", file=sys.stderr)
    sys.exit(3)


def verificar(caminho):
    doc = ezdxf.readfile(caminho)
    auditor = doc.audit()
    for erro in auditor.errors:
        print("ERRO", erro.code, erro.message)
    msp = doc.modelspace()
    linhas = msp.query("LINE")
    textos = msp.query("TEXT")
    print("LINES", len(linhas))
    print("TEXTS", len(textos))
    for t in textos:
        print("TEXT", t.dxf.layer, t.dxf.text, "%.3f" % t.dxf.height, "%.3f" % t.dxf.get("rotation", 0.0))
    for l in linhas:
        s, e = l.dxf.start, l.dxf.end
        print("LINE", l.dxf.layer, "%.3f %.3f %.3f %.3f %.3f %.3f" % (s.x, s.y, s.z, e.x, e.y, e.z))
    for layer in doc.layers:
        print("LAYER", layer.dxf.name, layer.dxf.color)
    return 1 if auditor.has_errors else 0


def gerar(caminho):
    doc = ezdxf.new("R2010")
    doc.layers.add("Pilares", color=1)
    doc.layers.add("Vigas", color=5)
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (0, 0, 300), dxfattribs={"layer": "Pilares"})
    msp.add_line((500, 0, 0), (500, 0, 300), dxfattribs={"layer": "Pilares"})
    msp.add_line((0, 0, 300), (500, 0, 300), dxfattribs={"layer": "Vigas"})
    msp.add_line((0, 0, 300.004), (250, 0, 450), dxfattribs={"layer": "0"})
    msp.add_lwpolyline([(0, 0), (100, 100), (200, 0)], dxfattribs={"layer": "Vigas"})
    doc.saveas(caminho)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("verificar", "gerar"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(verificar(sys.argv[2]) if sys.argv[1] == "verificar" else gerar(sys.argv[2]))
