// The rich-text documents in Qt's text document, for showing, editing, printing and
// previewing, and back. Our styles travel in user properties of the Qt formats, so that an
// edited document reads back with the styles it had; text that arrives without them (pasted
// from elsewhere) gets a style with its looks.
#include "TextoRicoQt.h"

#include "TextoQt.h"
#include "TextoRicoQtInterno.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace plat {

using namespace interno;

namespace {

// Anything other than the three named cases, left alignment included, comes out as left.
Qt::Alignment AlinhamentoQt(Alinhar a) {
    switch (a) {
    case Alinhar::Centro: return Qt::AlignHCenter;
    case Alinhar::Direita: return Qt::AlignRight;
    case Alinhar::Justificado: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// Tests single bits instead of comparing the whole value, because Qt::Alignment can also hold
// vertical flags. No horizontal flag at all reads as left.
Alinhar AlinhamentoNosso(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return Alinhar::Centro;
    if (a & Qt::AlignRight) return Alinhar::Direita;
    if (a & Qt::AlignJustify) return Alinhar::Justificado;
    return Alinhar::Esquerda;
}

// Colours are 0xRRGGBB, so 0xFF0000 is red. The mask clears the top byte, and this QColor
// constructor ignores alpha and gives an opaque colour.
QColor CorQt(std::uint32_t rgb) {
    return QColor(QRgb(rgb & 0xFFFFFF));
}

// QColor::rgb() puts alpha in the top byte: opaque red is 0xFFFF0000 and the mask brings it back
// to 0xFF0000, the value CorQt started from.
std::uint32_t CorNossa(const QColor& c) {
    return std::uint32_t(c.rgb() & 0xFFFFFF);
}

QStringList Nomes(const std::vector<std::string>& nomes) {
    QStringList l;
    for (const auto& n : nomes)
        l << AnsiParaQString(n);
    return l;
}

// A picture at the cursor; its PNG bytes travel in the format, so that it reads back as it was.
void InserirImagem(QTextCursor& c, const std::string& png, int largura, int altura, bool centroVertical) {
    QTextDocument* destino = c.document();
    QImage img;
    img.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
    const int numero = destino->property("qmFiguras").toInt() + 1;
    destino->setProperty("qmFiguras", numero);
    const QUrl nome(QStringLiteral("figura://%1").arg(numero));
    destino->addResource(QTextDocument::ImageResource, nome, img);
    QTextImageFormat fi;
    fi.setName(nome.toString());
    // The size shown comes from the item and not from the pixels of the PNG.
    fi.setWidth(largura);
    fi.setHeight(altura);
    if (centroVertical) fi.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    // FiguraDe returns these bytes as they are, so a picture that goes through an edit is not
    // encoded again.
    fi.setProperty(PropFigura, QByteArray(png.data(), qsizetype(png.size())));
    c.insertImage(fi);
}

void InserirTrechos(const DocumentoRico& doc, QTextCursor& c, const Paragrafo& p) {
    // A line break inside a run is a line of the paragraph, not a new paragraph.
    for (const auto& t : p.Trechos) {
        // Pictures and text share one list of runs, and their order in the paragraph is the order
        // of insertion at the cursor. Each text run takes the format of its own style number.
        if (t.Figura()) InserirImagem(c, t.Png, t.Largura, t.Altura, t.CentroVertical);
        else
            c.insertText(AnsiParaQString(t.Texto).replace(QLatin1Char('\n'), QChar::LineSeparator),
                         FormatoEstiloTexto(doc, t.Estilo));
    }
    // Typing at the end of an empty paragraph takes the paragraph's own look.
    if (p.Trechos.empty()) c.setCharFormat(FormatoEstiloTexto(doc, 0));
}

} // namespace

int EstiloTextoDoFormato(const QTextCharFormat& f) {
    return f.hasProperty(PropEstiloTexto) ? f.intProperty(PropEstiloTexto) : -1;
}

int EstiloParagrafoDoFormato(const QTextBlockFormat& f) {
    return f.hasProperty(PropEstiloParagrafo) ? f.intProperty(PropEstiloParagrafo) : -1;
}

// An index outside the style sheet gives an empty format that carries no number, so on the way
// back EstiloTextoDe has to judge such text by its looks. A size of zero or less is shown as 8
// points.
QTextCharFormat FormatoEstiloTexto(const DocumentoRico& doc, int estilo) {
    QTextCharFormat f;
    if (estilo < 0 || std::size_t(estilo) >= doc.EstilosTexto.size()) return f;
    const auto& e = doc.EstilosTexto[std::size_t(estilo)];
    f.setFontFamilies({AnsiParaQString(e.Fonte)});
    f.setFontPointSize(e.Tamanho > 0 ? e.Tamanho : 8);
    f.setFontWeight(e.Negrito ? QFont::Bold : QFont::Normal);
    f.setFontItalic(e.Italico);
    f.setFontUnderline(e.Sublinhado);
    f.setForeground(CorQt(e.Cor));
    if (e.Fundo) f.setBackground(CorQt(*e.Fundo));
    else f.setBackground(Qt::NoBrush);
    // The number is what brings the run back to the same style; the settings above are for Qt to
    // draw with.
    f.setProperty(PropEstiloTexto, estilo);
    return f;
}

// Follows the same rule as the text styles: an index out of range gives a plain format without a
// number. That absence also matters to LeitorQt, which uses it to tell pictures, blank cells and
// Qt's own trailing block from styled paragraphs.
QTextBlockFormat FormatoEstiloParagrafo(const DocumentoRico& doc, int estilo) {
    QTextBlockFormat f;
    if (estilo < 0 || std::size_t(estilo) >= doc.EstilosParagrafo.size()) return f;
    const auto& e = doc.EstilosParagrafo[std::size_t(estilo)];
    f.setAlignment(AlinhamentoQt(e.Alinhamento));
    f.setLeftMargin(e.RecuoEsquerdo);
    if (e.Fundo) f.setBackground(CorQt(*e.Fundo));
    else f.setBackground(Qt::NoBrush);
    f.setProperty(PropEstiloParagrafo, estilo);
    return f;
}

void PreencherQTextDocument(const DocumentoRico& doc, QTextDocument& destino) {
    // An emptied QTextDocument still has one block. The items are written in order at a single
    // cursor, and the first one takes over that block instead of adding another, so two paragraphs
    // give two blocks and not three.
    destino.clear();
    QTextCursor c(&destino);
    // One edit: a document that a view lays out is laid out once, when it is whole, not again at
    // each insertion (each one inside a table lays the whole table out anew).
    c.beginEditBlock();
    bool primeiro = true;
    bool aposTabela = false; // the block Qt keeps after a table takes the next item
    std::vector<std::string> pontos; // checkpoints waiting for the next block
    // Starts the block of the next item. The format comes by value so that waiting checkpoint
    // names can be added to it; they are then cleared, which ties them to this block alone.
    const auto novoBloco = [&](QTextBlockFormat f) {
        if (!pontos.empty()) {
            f.setProperty(PropPontosAntes, Nomes(pontos));
            pontos.clear();
        }
        if (primeiro || aposTabela) {
            c.setBlockFormat(f);
            primeiro = aposTabela = false;
        } else {
            c.insertBlock(f);
        }
    };
    for (const auto& item : doc.Itens) {
        if (const auto* p = std::get_if<Paragrafo>(&item)) {
            novoBloco(FormatoEstiloParagrafo(doc, p->Estilo));
            InserirTrechos(doc, c, *p);
        } else if (const auto* r = std::get_if<Regua>(&item)) {
            QTextBlockFormat f;
            // Qt draws the line from this width property, across the full width. The rule's own
            // width, style and colour go in PropRegua, in the order in which Bloco reads them.
            f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));
            f.setProperty(PropRegua, QVariantList{r->Largura, int(r->Estilo), r->Cor});
            novoBloco(f);
        } else if (const auto* fig = std::get_if<Figura>(&item)) {
            // No paragraph style is set here on purpose: a block that holds one picture and no
            // PropEstiloParagrafo is what Bloco reads back as a picture item.
            QTextBlockFormat f;
            f.setAlignment(AlinhamentoQt(fig->Alinhamento));
            novoBloco(f);
            InserirImagem(c, fig->Png, fig->Largura, fig->Altura, false);
        } else if (const auto* t = std::get_if<Tabela>(&item)) {
            // insertTable makes no table for zero rows. Skipping before novoBloco leaves waiting
            // checkpoints in the list for the next item that does get a block.
            if (t->Linhas <= 0) continue;
            QTextBlockFormat suporte;
            // The mark lets Bloco drop this block on the way back while still reading the
            // checkpoints attached to it.
            suporte.setProperty(PropSuporte, true);
            novoBloco(suporte);
            QTextTableFormat tf;
            tf.setCellPadding(t->Preenchimento);
            tf.setCellSpacing(0);
            tf.setBorder(t->LarguraBordaCelula);
            tf.setBorderBrush(CorQt(t->CorBorda));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderCollapse(true);
            QVariantList juntas;
            for (const bool j : t->JuntaComSeguinte)
                juntas.append(j);
            // Tabela_ reads this list by position, with the header rows at 4 and the joins at 5,
            // so a change of order has to be made in both places.
            tf.setProperty(PropTabela, QVariantList{t->LarguraPreferida, t->Preenchimento, t->LarguraBordaCelula,
                                                    t->CorBorda, t->LinhasCabecalho, juntas});
            // Qt gets a count that fits the table, while the list above keeps the number as given:
            // 5 header rows in a table of 3 rows are shown as 3 and still read back as 5.
            tf.setHeaderRowCount(std::clamp(t->LinhasCabecalho, 0, t->Linhas));
            QList<QTextLength> larguras;
            for (int k = 0; k < t->Colunas; ++k) {
                // A column without a positive width gets a default QTextLength, which is of
                // variable length and leaves the width to Qt's layout.
                const int w = t->LarguraColuna(k);
                larguras.append(w > 0 ? QTextLength(QTextLength::FixedLength, w) : QTextLength());
            }
            tf.setColumnWidthConstraints(larguras);
            QTextTable* qt = c.insertTable(t->Linhas, t->Colunas, tf);
            for (int l = 0; l < t->Linhas; ++l)
                for (int k = 0; k < t->Colunas; ++k) {
                    const Celula& cel = t->Em(l, k);
                    QTextTableCell qc = qt->cellAt(l, k);
                    QTextTableCellFormat cf = qc.format().toTableCellFormat();
                    const auto lado = [&](bool tem) {
                        return tem ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
                    };
                    cf.setLeftBorderStyle(lado(cel.BordaEsquerda));
                    cf.setTopBorderStyle(lado(cel.BordaTopo));
                    cf.setRightBorderStyle(lado(cel.BordaDireita));
                    cf.setBottomBorderStyle(lado(cel.BordaBase));
                    // The sides are stored next to the border styles because the reader takes them
                    // from here. The presence of this list also tells it that the cell was written
                    // by this function.
                    cf.setProperty(PropCelula, QVariantList{cel.LarguraPreferida, cel.BordaEsquerda, cel.BordaTopo,
                                                            cel.BordaDireita, cel.BordaBase});
                    qc.setFormat(cf);
                    QTextCursor cc = qc.firstCursorPosition();
                    // A new cell already has one block, which its first paragraph takes over. A
                    // cell without paragraphs keeps that block unstyled, and the reader relies on
                    // this to give it back with none.
                    bool primeiroCel = true;
                    for (const auto& p : cel.Paragrafos) {
                        if (primeiroCel) {
                            cc.setBlockFormat(FormatoEstiloParagrafo(doc, p.Estilo));
                            primeiroCel = false;
                        } else {
                            cc.insertBlock(FormatoEstiloParagrafo(doc, p.Estilo));
                        }
                        InserirTrechos(doc, cc, p);
                    }
                }
            // insertTable leaves the cursor inside the table. It has to move past it, or the next
            // item would land in a cell.
            c.movePosition(QTextCursor::End);
            aposTabela = true;
        } else if (const auto* k = std::get_if<PontoControle>(&item)) {
            // A checkpoint has no block of its own. Its name waits here, and several in a row
            // travel together on the next block in the same order.
            pontos.push_back(k->Nome);
        }
    }
    if (!pontos.empty()) {
        // Names still waiting have no block after them, so they go on the last one. Starting from
        // its current format keeps the style and marks already set there.
        QTextBlockFormat f = c.blockFormat();
        f.setProperty(PropPontosDepois, Nomes(pontos));
        c.setBlockFormat(f);
    }
    c.endEditBlock();
    // Filling the document is not an edit by the user, so the modified flag is cleared once
    // everything is in.
    destino.setModified(false);
}

// ---- Back from Qt ---------------------------------------------------------------------------
int EstiloTextoDe(DocumentoRico& doc, const QTextCharFormat& f) {
    // A number within the sheet settles it without comparing looks: text that carries style 2
    // stays style 2 whatever its other attributes say. An editor that changes the look must
    // therefore change the number too. Only a missing or out-of-range number goes on to the
    // comparison below.
    const int i = EstiloTextoDoFormato(f);
    if (i >= 0 && std::size_t(i) < doc.EstilosTexto.size()) return i;
    EstiloTexto e;
    // The name uses the index the style would get if added: with four styles, numbered 0 to 3, it
    // is "Estilo 4".
    e.Nome = "Estilo " + std::to_string(doc.EstilosTexto.size());
    const QStringList familias = f.fontFamilies().toStringList();
    e.Fonte = QStringParaAnsi(familias.isEmpty() ? f.font().family() : familias.front());
    // Rounds to the nearest whole point, so 9.6 becomes 10 and 9.4 becomes 9. A format without a
    // point size counts as 10.
    e.Tamanho = f.fontPointSize() > 0 ? int(f.fontPointSize() + 0.5) : 10;
    // Weights from DemiBold up count as bold, since the style has just a yes or no for it.
    e.Negrito = f.fontWeight() >= QFont::DemiBold;
    e.Italico = f.fontItalic();
    e.Sublinhado = f.fontUnderline();
    // No foreground brush means the text has no colour of its own and is stored as 0, black. A
    // missing background, in contrast, leaves Fundo unset.
    e.Cor = f.foreground().style() == Qt::NoBrush ? 0 : CorNossa(f.foreground().color());
    if (f.background().style() != Qt::NoBrush) e.Fundo = CorNossa(f.background().color());
    // The first style with the same looks is reused, so pasting ten passages that look alike adds
    // one style at most. New ones go at the end, which keeps the numbers already carried by other
    // formats valid.
    for (std::size_t k = 0; k < doc.EstilosTexto.size(); ++k)
        if (MesmaAparencia(doc.EstilosTexto[k], e)) return int(k);
    e.Padrao = false;
    doc.EstilosTexto.push_back(std::move(e));
    return int(doc.EstilosTexto.size() - 1);
}

int EstiloParagrafoDe(DocumentoRico& doc, const QTextBlockFormat& f) {
    // Takes the same steps as EstiloTextoDe: a usable number first, then a style with equal looks,
    // then a new one at the end.
    const int i = EstiloParagrafoDoFormato(f);
    if (i >= 0 && std::size_t(i) < doc.EstilosParagrafo.size()) return i;
    plat::EstiloParagrafo e;
    e.Nome = "Estilo " + std::to_string(doc.EstilosParagrafo.size());
    e.Alinhamento = AlinhamentoNosso(f.alignment());
    // The fraction of the margin is cut off, not rounded: 12.7 becomes 12.
    e.RecuoEsquerdo = int(f.leftMargin());
    if (f.background().style() != Qt::NoBrush) e.Fundo = CorNossa(f.background().color());
    for (std::size_t k = 0; k < doc.EstilosParagrafo.size(); ++k)
        if (MesmaAparencia(doc.EstilosParagrafo[k], e)) return int(k);
    e.Padrao = false;
    doc.EstilosParagrafo.push_back(std::move(e));
    return int(doc.EstilosParagrafo.size() - 1);
}

namespace {

// Builds a DocumentoRico by walking the blocks and tables of the root frame in order and appending
// to doc_. It serves for one reading, because Ler moves doc_ out. The source is held by reference
// and has to outlive the reader.
class LeitorQt {
public:
    LeitorQt(const QTextDocument& origem, const DocumentoRico& base) : origem_(origem) {
        // The style sheets are copied before any block is read, since the numbers in the formats
        // are indexes into them. The items of base are left out; they come from the edited text.
        doc_.EstilosTexto = base.EstilosTexto;
        doc_.EstilosParagrafo = base.EstilosParagrafo;
    }

    DocumentoRico Ler() {
        // A document that never held anything still has one empty block.
        if (origem_.isEmpty() && origem_.rootFrame()->childFrames().isEmpty()) return std::move(doc_);
        for (auto i = origem_.rootFrame()->begin(); !i.atEnd(); ++i) {
            if (QTextFrame* f = i.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(f)) Tabela_(*t);
            } else {
                Bloco(i.currentBlock());
            }
        }
        // The empty block Qt keeps after a table or picture is not a paragraph of ours.
        if (!doc_.Itens.empty()) {
            // The last item goes only if it is an empty paragraph, its block carries no style
            // number and another block stands before it. An empty last paragraph written with a
            // style of ours therefore stays.
            const auto* p = std::get_if<Paragrafo>(&doc_.Itens.back());
            const QTextBlock ultimo = origem_.lastBlock();
            if (p && p->Trechos.empty() && !ultimo.blockFormat().hasProperty(PropEstiloParagrafo) &&
                ultimo.previous().isValid())
                doc_.Itens.pop_back();
        }
        return std::move(doc_);
    }

private:
    // The way back from Nomes: the list of strings in the property becomes names in the program's
    // code page.
    static std::vector<std::string> Lista(const QVariant& v) {
        std::vector<std::string> r;
        for (const QString& s : v.toStringList())
            r.push_back(QStringParaAnsi(s));
        return r;
    }

    // These two may add a style to doc_, so calling them for text that is then thrown away would
    // leave an unused style behind.
    int EstiloTexto(const QTextCharFormat& f) { return EstiloTextoDe(doc_, f); }
    int EstiloParagrafo(const QTextBlockFormat& f) { return EstiloParagrafoDe(doc_, f); }

    // The block's runs, pictures included; the paragraph style is the caller's.
    Paragrafo Texto(const QTextBlock& b) {
        Paragrafo p;
        for (auto i = b.begin(); !i.atEnd(); ++i) {
            const QTextFragment fr = i.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.isImageFormat()) {
                // One fragment may hold several copies of the same picture.
                const Figura fig = FiguraDe(f.toImageFormat(), b.blockFormat().alignment());
                for (int k = 0; k < fr.length(); ++k) {
                    Trecho t;
                    t.Png = fig.Png;
                    t.Largura = fig.Largura, t.Altura = fig.Altura;
                    t.CentroVertical = f.verticalAlignment() == QTextCharFormat::AlignMiddle;
                    p.Trechos.push_back(std::move(t));
                }
                continue;
            }
            QString q = fr.text();
            // Undoes the replacement made in InserirTrechos, so a line inside a paragraph is '\n'
            // again.
            q.replace(QChar::LineSeparator, QLatin1Char('\n'));
            // This character is Qt's placeholder for an embedded object and means nothing as text.
            // A fragment made up of nothing else ends up empty and is skipped before a style is
            // looked up for it.
            q.remove(QChar::ObjectReplacementCharacter);
            if (q.isEmpty()) continue;
            const int estilo = EstiloTexto(f);
            std::string texto = QStringParaAnsi(q);
            // Qt splits fragments wherever formats differ, even in properties our styles do not
            // have. Neighbours that resolve to the same style are joined into one run; a picture
            // between them keeps them apart.
            if (!p.Trechos.empty() && !p.Trechos.back().Figura() && p.Trechos.back().Estilo == estilo)
                p.Trechos.back().Texto += texto;
            else p.Trechos.push_back({std::move(texto), estilo});
        }
        return p;
    }

    Figura FiguraDe(const QTextImageFormat& fi, Qt::Alignment a) {
        Figura f;
        f.Largura = int(fi.width());
        f.Altura = int(fi.height());
        f.Alinhamento = AlinhamentoNosso(a);
        if (fi.hasProperty(PropFigura)) {
            // Bytes stored by InserirImagem are returned untouched, with the size now in the
            // format.
            const QByteArray png = fi.property(PropFigura).toByteArray();
            f.Png.assign(png.constData(), std::size_t(png.size()));
            return f;
        }
        // A picture pasted in: its image as PNG.
        const QImage img = origem_.resource(QTextDocument::ImageResource, QUrl(fi.name())).value<QImage>();
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        if (!img.isNull()) img.save(&buf, "PNG");
        f.Png.assign(png.constData(), std::size_t(png.size()));
        // A picture without a set size takes the size of its pixels. If the resource holds no
        // image, the bytes stay empty and a missing size becomes 0.
        if (f.Largura <= 0) f.Largura = img.width();
        if (f.Altura <= 0) f.Altura = img.height();
        return f;
    }

    void Pontos(const QTextBlockFormat& f, int prop) {
        if (f.hasProperty(prop))
            for (auto& n : Lista(f.property(prop)))
                doc_.Itens.emplace_back(PontoControle{std::move(n)});
    }

    void Bloco(const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        // The names in PropPontosAntes are added before the block's item and those in
        // PropPontosDepois after it, which puts the checkpoints back in their places among the
        // items.
        Pontos(f, PropPontosAntes);
        // The mark counts only while the block is empty. Once someone has typed in it, it is read
        // as an ordinary paragraph so that the text is kept.
        if (f.hasProperty(PropSuporte) && b.text().isEmpty()) {
            Pontos(f, PropPontosDepois);
            return;
        }
        // A rule follows the same condition: with text in its block, it is read as a paragraph.
        if (f.hasProperty(PropRegua) && b.text().isEmpty()) {
            const QVariantList v = f.property(PropRegua).toList();
            Regua r;
            if (v.size() == 3) {
                r.Largura = v[0].toInt();
                // The number is brought into 0 to 2 before the cast, so a stored 7 gives the style
                // numbered 2 and not a value outside that range.
                r.Estilo = EstiloRegua(std::clamp(v[1].toInt(), 0, 2));
                r.Cor = v[2].toUInt();
            }
            doc_.Itens.emplace_back(r);
        } else {
            Paragrafo p = Texto(b);
            // A block of one picture and no paragraph style of ours is a picture item.
            if (p.Trechos.size() == 1 && p.Trechos[0].Figura() && !f.hasProperty(PropEstiloParagrafo)) {
                Figura fig;
                fig.Png = std::move(p.Trechos[0].Png);
                fig.Largura = p.Trechos[0].Largura, fig.Altura = p.Trechos[0].Altura;
                fig.Alinhamento = AlinhamentoNosso(f.alignment());
                doc_.Itens.emplace_back(std::move(fig));
            } else {
                // A paragraph without a style number, such as a pasted one, gets its style by its
                // looks here, which may add to the sheet.
                p.Estilo = EstiloParagrafo(f);
                doc_.Itens.emplace_back(std::move(p));
            }
        }
        Pontos(f, PropPontosDepois);
    }

    void Tabela_(const QTextTable& qt) {
        Tabela t(qt.rows(), qt.columns());
        if (t.Linhas == 0) return;
        const QTextTableFormat tf = qt.format();
        const QVariantList v = tf.property(PropTabela).toList();
        // The list exists on tables written by PreencherQTextDocument. With four or five values
        // the header rows and joins keep their defaults; a table without the list takes what Qt's
        // own format can tell.
        if (v.size() >= 4) {
            t.LarguraPreferida = v[0].toInt();
            t.Preenchimento = v[1].toInt();
            t.LarguraBordaCelula = v[2].toInt();
            t.CorBorda = v[3].toUInt();
            if (v.size() >= 6) {
                t.LinhasCabecalho = v[4].toInt();
                for (const QVariant& j : v[5].toList())
                    t.JuntaComSeguinte.push_back(j.toBool());
            }
        } else {
            t.Preenchimento = int(tf.cellPadding());
            t.LarguraBordaCelula = int(tf.border());
            t.CorBorda = CorNossa(tf.borderBrush().color());
        }
        for (int l = 0; l < t.Linhas; ++l)
            for (int k = 0; k < t.Colunas; ++k) {
                const QTextTableCell qc = qt.cellAt(l, k);
                // A reference into the table, so the cell is filled in place before the table is
                // moved into the items.
                Celula& cel = t.Em(l, k);
                const QVariantList cv = qc.format().property(PropCelula).toList();
                if (cv.size() == 5) {
                    cel.LarguraPreferida = cv[0].toInt();
                    cel.BordaEsquerda = cv[1].toBool(), cel.BordaTopo = cv[2].toBool();
                    cel.BordaDireita = cv[3].toBool(), cel.BordaBase = cv[4].toBool();
                }
                // True for a cell that was written without paragraphs and is still blank. A styled
                // empty paragraph carries PropEstiloParagrafo and is read as one, and so is the
                // empty cell of a pasted table, which lacks the list of five values.
                const bool vaziaNaOrigem = cv.size() == 5 && qc.firstPosition() == qc.lastPosition() &&
                                           !qc.firstCursorPosition().block().blockFormat().hasProperty(
                                               PropEstiloParagrafo);
                if (vaziaNaOrigem) continue;
                for (auto i = qc.begin(); !i.atEnd(); ++i)
                    if (!i.currentFrame()) {
                        cel.Paragrafos.push_back(Texto(i.currentBlock()));
                        cel.Paragrafos.back().Estilo = EstiloParagrafo(i.currentBlock().blockFormat());
                    }
            }
        doc_.Itens.emplace_back(std::move(t));
    }

    const QTextDocument& origem_;
    DocumentoRico doc_;
};

} // namespace

DocumentoRico LerQTextDocument(const QTextDocument& origem, const DocumentoRico& base) {
    // The reader is a temporary that lives for this one call, as its single use requires.
    return LeitorQt(origem, base).Ler();
}

} // namespace plat
