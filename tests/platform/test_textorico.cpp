// Rich-text documents: RTF and ".rvf" round trips, reading RTF of other writers, damaged files,
// and LibreOffice reading what we write.
#include "TextoRico.h"

#include "AplicacaoTeste.h"
#include "CaudasDeRelatorio.h"
#include "CanvasInterno.h"
#include "ConversorSoffice.h"
#include "PastaTemporaria.h"
#include "Texto.h"
#include "TextoQt.h"
#include "PaginacaoTexto.h"
#include "TextoRicoQt.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPrinter>
#include <QStandardPaths>
#include <QImage>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace plat;

namespace {

std::string PngDeTeste() {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    img.setPixelColor(1, 2, QColor(255, 0, 0));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b.toStdString();
}

// The report style sheet, a paragraph of several runs with every character RTF must escape,
// rules, a checkpoint, a table with hidden borders, an empty cell and several lines per cell,
// and a picture.
DocumentoRico DocumentoCompleto() {
    DocumentoRico d;
    d.EstilosTexto = {{"Normal", "Tahoma", 8, 0x000000},
                      {"Negrito", "Tahoma", 8, 0x000000, true},
                      {"Titulo", "Tahoma", 10, 0x000000, true},
                      {"Jump 1", "Arial", 8, 0x008000, false, false, true, true},
                      {"Itálico", "Courier New", 9, 0x123456, false, true}};
    d.EstilosParagrafo = {{"Esquerda", Alinhar::Esquerda},
                          {"Centralizado", Alinhar::Centro},
                          {"Direita", Alinhar::Direita},
                          {"Justificado", Alinhar::Justificado}};
    d.AdicionarRegua();
    d.AdicionarParagrafo("1. CARACTERÍSTICAS PRINCIPAIS ", 2, 1);
    d.AdicionarRegua({3, EstiloRegua::Dupla, 0xFF0000});
    d.AdicionarParagrafo("Cliente: Ação {chave} a\\b ÇÃO – 5 °c", 0, 0);
    d.AcrescentarTexto(" e mais", 1);
    d.AcrescentarTexto(" itálico\tcom tab", 4);
    d.AdicionarParagrafo("", 0, 0);
    d.AdicionarPontoControle("Capítulo1");
    Tabela t(2, 3);
    for (int c = 0; c < 3; ++c) {
        t.Em(0, c).LarguraPreferida = c == 0 ? 42 : 85;
        t.Em(0, c).Paragrafos.push_back({1, {{c == 0 ? "Nó" : "Desl." + std::to_string(c), 1}}});
        t.Em(0, c).BordaDireita = c == 2;
        t.Em(1, c).BordaDireita = c == 2;
        t.Em(0, c).BordaBase = false;
    }
    t.Em(1, 0).Paragrafos = {{2, {{"1", 0}}}, {2, {{"2", 0}}}};
    t.Em(1, 1).Paragrafos = {{2, {{"1.23E-3", 0}}}, {2, {{"-4.5", 0}}}};
    t.CorBorda = 0x000000;
    d.AdicionarTabela(t);
    d.AdicionarFigura({PngDeTeste(), 6, 4, Alinhar::Centro});
    d.AdicionarParagrafo("Fim", 3, 3);
    return d;
}

// Differences named item by item, so a failing round trip says where.
void EsperarIguais(const DocumentoRico& a, const DocumentoRico& b) {
    EXPECT_EQ(a.EstilosTexto, b.EstilosTexto);
    EXPECT_EQ(a.EstilosParagrafo, b.EstilosParagrafo);
    ASSERT_EQ(a.Itens.size(), b.Itens.size()) << b.TextoPlano();
    for (std::size_t i = 0; i < a.Itens.size(); ++i) {
        if (std::holds_alternative<Tabela>(a.Itens[i]) && std::holds_alternative<Tabela>(b.Itens[i])) {
            const auto &ta = std::get<Tabela>(a.Itens[i]), &tb = std::get<Tabela>(b.Itens[i]);
            ASSERT_EQ(ta.Linhas, tb.Linhas);
            ASSERT_EQ(ta.Colunas, tb.Colunas);
            for (int l = 0; l < ta.Linhas; ++l)
                for (int c = 0; c < ta.Colunas; ++c)
                    EXPECT_TRUE(ta.Em(l, c) == tb.Em(l, c)) << "item " << i << " cell " << l << "," << c;
        }
        EXPECT_TRUE(a.Itens[i] == b.Itens[i]) << "item " << i;
    }
}

} // namespace

TEST(TextoRico, RtfIdaEVoltaGuardaEstilosTabelaFiguraEAcentos) {
    const auto doc = DocumentoCompleto();
    const auto rtf = GravarRtf(doc);
    // Every byte of the file is 7-bit: accents travel as \'hh of Windows-1252.
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    EXPECT_NE(rtf.find("A\\'e7\\'e3o \\{chave\\} a\\\\b \\'c7\\'c3O \\'96 5 \\'b0c"), std::string::npos);
    std::string erro;
    const auto lido = LerRtf(rtf, &erro);
    ASSERT_TRUE(lido) << erro;
    EsperarIguais(doc, *lido);
}

TEST(TextoRico, RvfIdaEVoltaEArquivoDanificado) {
    const auto doc = DocumentoCompleto();
    const auto rvf = GravarRvf(doc);
    const auto lido = LerRvf(rvf);
    ASSERT_TRUE(lido);
    EsperarIguais(doc, *lido);

    // Every cut file and a table that claims too many cells are refused with a message.
    for (std::size_t n = 0; n < rvf.size(); ++n) {
        std::string erro;
        ASSERT_FALSE(LerRvf(rvf.substr(0, n), &erro)) << n;
        ASSERT_FALSE(erro.empty());
    }
    DocumentoRico grande;
    grande.EstilosParagrafo = {{"Esquerda"}};
    grande.AdicionarTabela(Tabela(1, 1));
    auto ruim = GravarRvf(grande);
    const auto pos = ruim.size() - (4 * 6 + 4 + 1 + 4); // the table's row count
    ruim[pos] = '\x7F', ruim[pos + 1] = '\x7F', ruim[pos + 2] = '\x7F';
    EXPECT_FALSE(LerRvf(ruim));
    EXPECT_FALSE(LerRvf(rvf + "x")) << "trailing bytes";
}

TEST(TextoRico, ArquivosPorGravacaoSeguraECarregarPeloConteudo) {
    const auto pasta = CriarPastaTemporaria("textorico");
    const auto doc = DocumentoCompleto();
    const std::string rtf = (pasta / "relatório.rtf").string(), rvf = (pasta / "a.rvf").string();
    ASSERT_TRUE(SalvarRtf(rtf, doc));
    ASSERT_TRUE(SalvarRvf(rvf, doc));
    for (const auto& c : {rtf, rvf}) {
        const auto lido = CarregarDocumento(c);
        ASSERT_TRUE(lido) << c;
        EXPECT_EQ(lido->TextoPlano(), doc.TextoPlano());
    }
    EXPECT_FALSE(SalvarRvf((pasta / "falta" / "b.rvf").string(), doc));
    std::string erro;
    EXPECT_FALSE(CarregarDocumento((pasta / "falta.rvf").string(), &erro));
    EXPECT_FALSE(erro.empty());
    std::filesystem::remove_all(pasta);
}

// RTF of another writer: no style sheet, Unicode escapes with fallbacks, skipped groups, a
// table without our style numbers.
TEST(TextoRico, LeRtfDeOutroEscritor) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1 Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator X;}{\\info{\\title T}}"
        "\\pard\\qc\\f1\\fs20\\b T\\u237?tulo\\b0\\par"
        "\\pard\\f0\\fs24\\cf1 Ol\\'e1 \\uc2\\u8364\\'80\\'80 fim\\par"
        "\\trowd\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\par c\\cell\\row\\pard pos\\par}";
    std::string erro;
    const auto d = LerRtf(rtf, &erro);
    ASSERT_TRUE(d) << erro;
    ASSERT_EQ(d->Itens.size(), 4u);
    const auto& p0 = std::get<Paragrafo>(d->Itens[0]);
    EXPECT_EQ(p0.Texto(), "Título");
    EXPECT_EQ(d->EstilosParagrafo[std::size_t(p0.Estilo)].Alinhamento, Alinhar::Centro);
    const auto& e0 = d->EstilosTexto[std::size_t(p0.Trechos[0].Estilo)];
    EXPECT_EQ(e0.Fonte, "Arial");
    EXPECT_EQ(e0.Tamanho, 10);
    EXPECT_TRUE(e0.Negrito);
    const auto& p1 = std::get<Paragrafo>(d->Itens[1]);
    EXPECT_EQ(p1.Texto(), "Olá € fim");
    EXPECT_EQ(d->EstilosTexto[std::size_t(p1.Trechos[0].Estilo)].Cor, 0xFF0000u);
    const auto& t = std::get<Tabela>(d->Itens[2]);
    ASSERT_EQ(t.Colunas, 2);
    EXPECT_EQ(t.Em(0, 0).Paragrafos.size(), 1u);
    EXPECT_EQ(t.Em(0, 1).Paragrafos.size(), 2u);
    EXPECT_EQ(t.Em(0, 1).LarguraPreferida, 100);
    EXPECT_EQ(std::get<Paragrafo>(d->Itens[3]).Texto(), "pos");

    for (const char* ruim : {"", "texto", "{\\rtf1 aberto", "{\\rtf1 a}}}"})
        EXPECT_FALSE(LerRtf(ruim, &erro)) << ruim;
    // Every cut of a file of ours is refused, none read past its end.
    const auto nosso = GravarRtf(DocumentoCompleto());
    for (std::size_t n = 0; n + 3 < nosso.size(); ++n)
        ASSERT_FALSE(LerRtf(std::string_view(nosso).substr(0, n))) << n;
}

TEST(TextoRico, QTextDocumentMostraParagrafosETabelas) {
    ASSERT_TRUE(AplicacaoDeTeste());
    QTextDocument q;
    PreencherQTextDocument(DocumentoCompleto(), q);
    const QString texto = q.toPlainText();
    EXPECT_TRUE(texto.contains(AnsiParaQString("CARACTERÍSTICAS PRINCIPAIS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.23E-3")));
    int tabelas = 0;
    for (auto* f : q.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(f)) ++tabelas;
    EXPECT_EQ(tabelas, 1);
}

TEST(TextoRico, LibreOfficeLeORtfGravado) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    const auto pasta = CriarPastaTemporaria("textorico_lo");
    ASSERT_TRUE(SalvarRtf((pasta / "doc.rtf").string(), DocumentoCompleto()));
    const auto texto = ConverterParaTexto(pasta / "doc.rtf");
    ASSERT_TRUE(texto) << "a conversão falhou";
    for (const char* esperado : {"1. CARACTERÍSTICAS PRINCIPAIS", "Cliente: Ação {chave} a\\b ÇÃO – 5 °c e mais itálico",
                                 "Desl.1", "1.23E-3", "-4.5", "Fim"})
        EXPECT_NE(texto->find(AnsiParaUtf8(esperado)), std::string::npos) << esperado << "\n" << *texto;
    std::filesystem::remove_all(pasta);
}

// ---- Editing ----------------------------------------------------------------------------------

TEST(TextoRico, ConversaoDeEstiloReaproveitaOuAcrescenta) {
    DocumentoRico d = DocumentoRelatorio(10);
    const std::size_t n = d.EstilosTexto.size();
    ValoresConversaoTexto liga;
    liga.Ligado = true;
    // Bold Normal looks like the sheet's "Negrito": that style is answered, nothing is added.
    EXPECT_EQ(ConverterEstiloTexto(d, 0, ConversaoTexto::Negrito, liga), 1);
    EXPECT_EQ(d.EstilosTexto.size(), n);
    // Italic Normal is new: appended once, as a style of an edit, then found again.
    const int italico = ConverterEstiloTexto(d, 0, ConversaoTexto::Italico, liga);
    EXPECT_EQ(italico, int(n));
    EXPECT_FALSE(d.EstilosTexto[n].Padrao);
    EXPECT_TRUE(d.EstilosTexto[n].Italico);
    EXPECT_EQ(ConverterEstiloTexto(d, 0, ConversaoTexto::Italico, liga), italico);
    // Turning it off again gives Normal back.
    EXPECT_EQ(ConverterEstiloTexto(d, italico, ConversaoTexto::Italico, {}), 0);
    ValoresConversaoTexto v;
    v.Fundo = 0xFFFF00;
    const int fundo = ConverterEstiloTexto(d, 0, ConversaoTexto::Fundo, v);
    EXPECT_EQ(d.EstilosTexto[std::size_t(fundo)].Fundo, std::optional<std::uint32_t>(0xFFFF00));
    EXPECT_EQ(ConverterEstiloTexto(d, fundo, ConversaoTexto::Fundo, {}), 0); // transparent again

    // The indent moves by 20 and stays between 0 and 200 however often it is asked.
    int p = 0;
    for (int i = 0; i < 15; ++i)
        p = ConverterEstiloParagrafo(d, p, ConversaoParagrafo::AumentarRecuo, {});
    EXPECT_EQ(d.EstilosParagrafo[std::size_t(p)].RecuoEsquerdo, 200);
    for (int i = 0; i < 15; ++i)
        p = ConverterEstiloParagrafo(d, p, ConversaoParagrafo::DiminuirRecuo, {});
    EXPECT_EQ(p, 0);
    ValoresConversaoParagrafo centro;
    centro.Alinhamento = Alinhar::Centro;
    EXPECT_EQ(ConverterEstiloParagrafo(d, 0, ConversaoParagrafo::Alinhamento, centro), 1);
}

TEST(TextoRico, EstilosDeEdicaoSemUsoSaemERenumeram) {
    DocumentoRico d = DocumentoRelatorio(10);
    ValoresConversaoTexto liga;
    liga.Ligado = true;
    const int semUso = ConverterEstiloTexto(d, 0, ConversaoTexto::Italico, liga);
    const int usado = ConverterEstiloTexto(d, 0, ConversaoTexto::Sublinhado, liga);
    const int par = ConverterEstiloParagrafo(d, 0, ConversaoParagrafo::AumentarRecuo, {});
    ASSERT_LT(semUso, usado);
    d.AdicionarParagrafo("sublinhado", usado, par);
    Tabela t(1, 1);
    t.Em(0, 0).Paragrafos.push_back({par, {{"na tabela", usado}}});
    d.AdicionarTabela(t);
    const std::size_t padrao = DocumentoRelatorio(10).EstilosTexto.size();
    RemoverEstilosSemUso(d);
    ASSERT_EQ(d.EstilosTexto.size(), padrao + 1);
    EXPECT_TRUE(d.EstilosTexto.back().Sublinhado);
    const auto& p = std::get<Paragrafo>(d.Itens[0]);
    EXPECT_EQ(p.Trechos[0].Estilo, int(padrao));
    EXPECT_EQ(d.EstilosParagrafo[std::size_t(p.Estilo)].RecuoEsquerdo, 20);
    EXPECT_EQ(std::get<Tabela>(d.Itens[1]).Em(0, 0).Paragrafos[0].Trechos[0].Estilo, int(padrao));
    // The sheet's own styles stay even when nothing uses them.
    d.Limpar();
    RemoverEstilosSemUso(d);
    EXPECT_EQ(d.EstilosTexto, DocumentoRelatorio(10).EstilosTexto);
}

namespace {

// The complete document with the looks an edit adds: backgrounds and an indent.
DocumentoRico DocumentoEditado() {
    DocumentoRico d = DocumentoCompleto();
    EstiloTexto fundo = d.EstilosTexto[0];
    fundo.Nome = "Fundo";
    fundo.Fundo = 0xFFFF80;
    d.EstilosTexto.push_back(fundo);
    d.EstilosParagrafo.push_back({"Recuado", Alinhar::Justificado, 40, 0xE0E0E0});
    d.AdicionarParagrafo("recuado com fundo", int(d.EstilosTexto.size() - 1), int(d.EstilosParagrafo.size() - 1));
    // Pictures in a line: a formula and its value, and one in a table cell.
    d.AdicionarParagrafo("V0 = ", 0, 0);
    d.AcrescentarFigura(PngDeTeste(), 6, 4, true);
    d.AcrescentarTexto(" 40 m/s", 1);
    Tabela t(1, 2);
    t.Em(0, 0).LarguraPreferida = t.Em(0, 1).LarguraPreferida = 60;
    t.Em(0, 0).Paragrafos.push_back({0, {{"célula", 0}}});
    t.Em(0, 1).Paragrafos.push_back({0, {{"antes", 0}}});
    std::get<Tabela>(d.Itens.emplace_back(t)).Em(0, 1).Paragrafos[0].Trechos.push_back(
        {"", 0, PngDeTeste(), 6, 4, false});
    d.AdicionarParagrafo("recuado com fundo", int(d.EstilosTexto.size() - 1), int(d.EstilosParagrafo.size() - 1));
    return d;
}

} // namespace

TEST(TextoRico, FundosERecuoIdaEVolta) {
    const DocumentoRico d = DocumentoEditado();
    const auto rtf = LerRtf(GravarRtf(d));
    ASSERT_TRUE(rtf);
    EsperarIguais(d, *rtf);
    DocumentoRico comEdicao = d;
    comEdicao.EstilosTexto.back().Padrao = false;
    const auto rvf = LerRvf(GravarRvf(comEdicao));
    ASSERT_TRUE(rvf);
    EsperarIguais(comEdicao, *rvf);

    // A file of the first version (no backgrounds, no indent) still opens.
    std::string v1("QMRVF\r\n\x1A", 8);
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            v1 += char((v >> (8 * i)) & 0xFF);
    };
    const auto texto = [&](const std::string& t) {
        u32(std::uint32_t(t.size()));
        v1 += t;
    };
    u32(1);
    u32(1), texto("Normal"), texto("Tahoma"), u32(8), u32(0x112233), v1 += char(1);
    u32(1), texto("Centralizado"), v1 += char(1);
    u32(1), v1 += char(1), u32(0), u32(1), u32(0), texto("antigo");
    std::string erro;
    const auto antigo = LerRvf(v1, &erro);
    ASSERT_TRUE(antigo) << erro;
    EXPECT_EQ(antigo->TextoPlano(), "antigo\n");
    EXPECT_TRUE(antigo->EstilosTexto[0].Negrito);
    EXPECT_EQ(antigo->EstilosParagrafo[0].Alinhamento, Alinhar::Centro);
    EXPECT_EQ(antigo->EstilosParagrafo[0].RecuoEsquerdo, 0);
}

TEST(TextoRico, QTextDocumentEditadoVoltaComOsEstilos) {
    ASSERT_TRUE(AplicacaoDeTeste());
    // Shown and read back untouched: the same document, every kind of item.
    const DocumentoRico d = DocumentoEditado();
    QTextDocument q;
    PreencherQTextDocument(d, q);
    EsperarIguais(d, LerQTextDocument(q, d));

    // Typed text takes the style where it is typed; pasted text without our styles gets a
    // style of its looks, added once.
    QTextCursor c(&q);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" mais"));
    QTextCharFormat colado;
    colado.setFontFamilies({QStringLiteral("Courier New")});
    colado.setFontPointSize(11);
    colado.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral(" colado"), colado);
    c.insertText(QStringLiteral(" outro"), colado);
    const DocumentoRico lido = LerQTextDocument(q, d);
    ASSERT_EQ(lido.EstilosTexto.size(), d.EstilosTexto.size() + 1);
    EXPECT_EQ(lido.Itens.size(), d.Itens.size());
    const EstiloTexto& novo = lido.EstilosTexto.back();
    EXPECT_EQ(novo.Fonte, "Courier New");
    EXPECT_EQ(novo.Tamanho, 11);
    EXPECT_TRUE(novo.Negrito);
    EXPECT_FALSE(novo.Padrao);
    const auto& ultimo = std::get<Paragrafo>(lido.Itens.back());
    ASSERT_EQ(ultimo.Trechos.size(), 2u);
    EXPECT_EQ(ultimo.Trechos[0].Texto, "recuado com fundo mais");
    EXPECT_EQ(ultimo.Trechos[1].Texto, " colado outro");
    EXPECT_EQ(ultimo.Trechos[1].Estilo, int(lido.EstilosTexto.size() - 1));
}

TEST(TextoRico, FiguraAoLadoDeOutraFigura) {
    DocumentoRico d = DocumentoRelatorio(10);
    d.AdicionarFigura({PngDeTeste(), 6, 4, Alinhar::Esquerda});
    d.AcrescentarFigura(PngDeTeste(), 6, 4, false);
    ASSERT_EQ(d.Itens.size(), 1u);
    const auto& p = std::get<Paragrafo>(d.Itens[0]);
    ASSERT_EQ(p.Trechos.size(), 2u);
    EXPECT_TRUE(p.Trechos[0].Figura() && p.Trechos[1].Figura());
    // Both survive the files.
    EsperarIguais(d, *LerRvf(GravarRvf(d)));
    EsperarIguais(d, *LerRtf(GravarRtf(d)));
}

TEST(TextoRico, TitulosFicamComOSeguinteNoRtf) {
    // Headings here are runs of style 2: a heading paragraph and the blank lines and rules under
    // it, and a one-cell table of heading text, are marked; so are the few short lines (units, a
    // legend) between a heading and its table, and a heading that goes on in body text (a
    // combination and its load states). A long paragraph under a heading, a paragraph of body
    // text with heading text later in it, a picture line, a table with body text and the lines
    // before a table that stands too far under its heading are not. The marks reach the RTF as keep-with-next, and the file
    // still reads.
    DocumentoRico d = DocumentoCompleto();
    d.Itens.clear();
    const auto figura = [] {
        Paragrafo p;
        p.Trechos.push_back({"", 0, PngDeTeste(), 6, 4, false});
        return p;
    };
    Tabela titulo(1, 1), corpo(1, 2);
    titulo.Em(0, 0).Paragrafos = {{0, {{" 1. CAPÍTULO", 2}}}, {0, {}}};
    corpo.Em(0, 0).Paragrafos = {{0, {{"Título", 2}}}};
    corpo.Em(0, 1).Paragrafos = {{0, {{"valor", 0}}}};
    const std::vector<std::pair<ItemDocumento, bool>> itens = {
        {Paragrafo{0, {{"1.1 SEÇÃO", 2}}}, true},
        {Paragrafo{0, {}}, true},
        {Paragrafo{0, {{"  ", 0}}}, true},
        {Paragrafo{0, {{"texto " + std::string(200, 'x'), 0}}}, false},
        {Paragrafo{0, {{"texto ", 0}, {"1.2 misto", 2}}}, false},
        {Paragrafo{0, {{"1.3 antes da figura", 2}}}, true},
        {figura(), false},
        {titulo, true},
        {Paragrafo{0, {}}, true},
        {corpo, false},
        {Paragrafo{0, {}}, false},
        {Paragrafo{0, {{"2.1 TABELA", 2}}}, true},
        {Regua{}, true},
        {Paragrafo{0, {}}, true},
        {Paragrafo{0, {{"Unidades: kN-m", 0}}}, true},
        {Paragrafo{0, {{"2.2 SUB", 2}}}, true},
        {Paragrafo{0, {{"legenda", 0}}}, true},
        {Paragrafo{0, {}}, true},
        {corpo, false},
        {Paragrafo{0, {{"3.1 LONGE", 2}}}, true},
        {Paragrafo{0, {}}, true},
        {Paragrafo{0, {{"a", 0}}}, false},
        {Paragrafo{0, {{"b", 0}}}, false},
        {Paragrafo{0, {{"c", 0}}}, false},
        {Paragrafo{0, {{"d", 0}}}, false},
        {Paragrafo{0, {{"e", 0}}}, false},
        {Paragrafo{0, {{"3.2. C3 de ações:", 2}, {" Permanente + Sobrecarga", 0}}}, true},
        {Paragrafo{0, {}}, true},
        {corpo, false},
    };
    for (const auto& [item, _] : itens)
        d.Itens.push_back(item);
    const std::vector<bool> manter = TitulosComOSeguinte(d, [](int e) { return e == 2; });
    ASSERT_EQ(manter.size(), itens.size());
    for (std::size_t i = 0; i < itens.size(); ++i)
        EXPECT_EQ(manter[i], itens[i].second) << i;

    const std::string rtf = GravarRtf(d, manter);
    std::size_t keepn = 0;
    for (std::size_t p = rtf.find("\\keepn"); p != std::string::npos; p = rtf.find("\\keepn", p + 1))
        ++keepn;
    EXPECT_EQ(keepn, 5u + 2u + 11u); // the paragraphs and rule marked, and the two lines of the heading table
    EXPECT_EQ(rtf.find("\\trkeepfollow"), rtf.rfind("\\trkeepfollow")); // the heading table only
    EXPECT_NE(rtf.find("\\trkeepfollow"), std::string::npos);
    EXPECT_EQ(GravarRtf(d).find("\\keepn"), std::string::npos);
    EXPECT_TRUE(LerRtf(rtf));
}

TEST(TextoRico, DocumentoEmPaginasNaoTerminaPaginaComTitulo) {
    // A report on the report sheet, its titles and subtitles after bodies that grow by a line
    // each, laid out on A4 inside 20 mm margins: with the headings found by their style names
    // each starts the page of the text under it; taking no style as a heading, some end a page.
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DocumentoRico d = DocumentoRelatorio(10);
    const int titulos = 40;
    for (int k = 0; k < titulos; ++k) {
        // 72 lines of 13 px put the first heading 936 px down a page of 971.
        for (int i = 0; i < (k == 0 ? 72 : 20 + k); ++i)
            d.AdicionarParagrafo("linha");
        d.AdicionarParagrafo("t" + std::to_string(k), k % 2 ? 2 : 3);
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("d" + std::to_string(k));
    }
    const auto separados = [&](const std::function<bool(int)>& titulo) {
        const auto texto = DocumentoEmPaginas(d, QSizeF(170, 257), titulo);
        const double altura = texto->pageSize().height();
        std::map<std::string, int> pagina;
        for (QTextBlock b = texto->begin(); b.isValid(); b = b.next())
            pagina[b.text().toStdString()] =
                int(std::floor((texto->documentLayout()->blockBoundingRect(b).top() + 1) / altura));
        int n = 0;
        for (int k = 0; k < titulos; ++k)
            n += pagina["t" + std::to_string(k)] != pagina["d" + std::to_string(k)];
        return n;
    };
    EXPECT_EQ(separados(EstilosComNome(d, {"Titulo", "SubTitulo"})), 0);
    EXPECT_GT(separados([](int) { return false; }), 0);
}

// Chapters of a report as the analysis writes them (a title between rules, a subtitle, a blank
// line, the units, a blank line, a table whose data stack in one row, a table of results too
// wide for the paper), after bodies that grow by a line each, on A4 inside 20 mm margins: every
// heading stands on the page of its table's first line of data, so no page holds only headings
// and none ends with a units line; the widest table lies within the page as printed (the pages
// are laid out larger and printing scales them down in both directions alike).
TEST(TextoRico, DocumentoEmPaginasMantemTitulosComATabelaECabeNaLargura) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DocumentoRico d = DocumentoRelatorio(10);
    const int capitulos = 30;
    for (int k = 0; k < capitulos; ++k) {
        for (int i = 0; i < 5 + k; ++i)
            d.AdicionarParagrafo("linha");
        d.AdicionarParagrafo("");
        d.AdicionarRegua();
        d.AdicionarParagrafo("c" + std::to_string(k), 2);
        d.AdicionarRegua();
        d.AdicionarParagrafo("s" + std::to_string(k), 3);
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("Unidades: kgf-cm");
        d.AdicionarParagrafo("");
        const int colunas = k % 3 == 0 ? 8 : 3;
        Tabela t(2, colunas);
        for (int c = 0; c < colunas; ++c) {
            t.Em(0, c).LarguraPreferida = 85;
            t.Em(0, c).Paragrafos.push_back({1, {{"C" + std::to_string(c), 1}}});
            for (int l = 0; l < 6; ++l)
                t.Em(1, c).Paragrafos.push_back({2, {{c == 0 ? "d" + std::to_string(k) : "-123456.78", 0}}});
        }
        d.AdicionarTabela(t);
    }
    const auto texto = DocumentoEmPaginas(d, QSizeF(170, 257), EstilosComNome(d, {"Titulo", "SubTitulo"}));
    const QSizeF pagina = texto->pageSize();
    EXPECT_NEAR(pagina.width() / pagina.height(), 170.0 / 257, 1e-6);
    const double altura = pagina.height();
    const auto paginaDe = [&](double y) { return int(std::floor((y + 1) / altura)); };
    std::map<std::string, int> onde;
    std::map<int, std::vector<std::string>> porPagina;
    for (QTextBlock b = texto->begin(); b.isValid(); b = b.next()) {
        const std::string t = b.text().toStdString();
        if (t.empty()) continue;
        // Where its first line is: a line pushed past a page's foot leaves its block behind.
        const double bloco = texto->documentLayout()->blockBoundingRect(b).top();
        ASSERT_GT(b.layout()->lineCount(), 0) << t;
        const QTextLine linha = b.layout()->lineAt(0);
        const double topo = bloco + linha.y();
        onde.emplace(t, paginaDe(topo));
        porPagina[paginaDe(topo)].push_back(t);
        EXPECT_EQ(paginaDe(topo), paginaDe(topo + linha.height() - 2)) << t;
    }
    for (int k = 0; k < capitulos; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(onde["c" + n], onde["d" + n]) << k;
        EXPECT_EQ(onde["s" + n], onde["d" + n]) << k;
    }
    for (const auto& [p, linhas] : porPagina) {
        EXPECT_NE(linhas.back(), "Unidades: kgf-cm") << p;
        EXPECT_NE(linhas.back().front(), 'c') << p;
        EXPECT_NE(linhas.back().front(), 's') << p;
    }
    double direita = 0;
    for (QTextFrame* f : texto->rootFrame()->childFrames())
        direita = std::max(direita, texto->documentLayout()->frameBoundingRect(f).right());
    EXPECT_GT(direita, 170 * 96 / 25.4);
    EXPECT_LE(direita, pagina.width());
}

// Chapters as the analysis writes its reactions (a heading, a blank line, the units, then for each
// combination a heading that goes on with its load states in body text, a blank line and a
// table), after bodies that grow by a line each, on A4 inside 20 mm margins: no page ends with a
// heading or the units line, and every heading stands on the page of its table's first data.
TEST(TextoRicoTeste, DocumentoEmPaginasNaoTerminaPaginaComTituloNemUnidades) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DocumentoRico d = DocumentoRelatorio(10);
    const int capitulos = 40;
    for (int k = 0; k < capitulos; ++k) {
        for (int i = 0; i < 3 + k; ++i)
            d.AdicionarParagrafo("linha");
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("c" + std::to_string(k), 3);
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("Unidades: kN-m");
        for (int comb = 0; comb < 2; ++comb) {
            d.AdicionarParagrafo("");
            d.Itens.push_back(Paragrafo{0, {{"s" + std::to_string(k) + "-" + std::to_string(comb) + " de ações:", 3},
                                            {" Permanente + Sobrecarga", 0}}});
            d.AdicionarParagrafo("");
            Tabela t(9, 3);
            t.LinhasCabecalho = 1;
            for (int c = 0; c < 3; ++c) {
                t.Em(0, c).Paragrafos.push_back({1, {{"Nó", 1}}});
                for (int l = 1; l < 9; ++l)
                    t.Em(l, c).Paragrafos.push_back(
                        {2, {{c == 0 && l == 1 ? "d" + std::to_string(k) + "-" + std::to_string(comb) : "1.5", 0}}});
            }
            d.AdicionarTabela(t);
        }
    }
    const auto texto = DocumentoEmPaginas(d, QSizeF(170, 257), EstilosComNome(d, {"Titulo", "SubTitulo"}));
    const double altura = texto->pageSize().height();
    std::map<std::string, int> onde;
    std::map<int, std::string> ultima;
    for (QTextBlock b = texto->begin(); b.isValid(); b = b.next()) {
        const std::string t = b.text().toStdString();
        if (t.empty() || !b.layout() || b.layout()->lineCount() == 0) continue;
        const double y = texto->documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(0).y();
        const int pagina = int(std::floor((y + 1) / altura));
        onde.emplace(t.substr(0, t.find(' ')), pagina);
        ultima[pagina] = t;
    }
    ASSERT_GT(ultima.size(), 5u);
    for (int k = 0; k < capitulos; ++k)
        for (int comb = 0; comb < 2; ++comb) {
            const std::string n = std::to_string(k) + "-" + std::to_string(comb);
            EXPECT_EQ(onde["s" + n], onde["d" + n]) << n;
            if (comb == 0) {
                EXPECT_EQ(onde["c" + std::to_string(k)], onde["d" + n]) << n;
            }
        }
    for (auto it = ultima.begin(); it != ultima.end() && std::next(it) != ultima.end(); ++it) {
        EXPECT_NE(it->second.rfind("Unidades:", 0), 0u) << "página " << it->first;
        EXPECT_NE(it->second.front(), 'c') << "página " << it->first << ": " << it->second;
        EXPECT_NE(it->second.front(), 's') << "página " << it->first << ": " << it->second;
    }
}

// A report's table (its lines stacked as the paragraphs of its one body row) goes on paper as a row
// per line under its header row, the grid as it was (a rule above the first line and below the
// last); a table whose body cells differ in their count of lines, or hold one line, stays as it is.
TEST(TextoRicoTeste, TabelaNoPapelTemUmaLinhaPorLinhaSobOCabecalho) {
    const auto tabela = [](std::vector<int> linhas) {
        Tabela t(2, int(linhas.size()));
        for (int c = 0; c < t.Colunas; ++c) {
            t.Em(0, c).Paragrafos.push_back({1, {{"C" + std::to_string(c), 1}}});
            t.Em(0, c).BordaBase = false;
            t.Em(0, c).LarguraPreferida = 40 + c;
            for (int l = 0; l < linhas[std::size_t(c)]; ++l)
                t.Em(1, c).Paragrafos.push_back({2, {{std::to_string(10 * l + c), 0}}});
        }
        return t;
    };
    const Tabela empilhada = tabela({3, 3});
    const Tabela papel = TabelaNoPapel(empilhada);
    ASSERT_EQ(papel.Linhas, 4);
    EXPECT_EQ(papel.LinhasCabecalho, 1);
    EXPECT_EQ(papel.Em(0, 1), empilhada.Em(0, 1));
    for (int l = 1; l < 4; ++l)
        for (int c = 0; c < 2; ++c) {
            const Celula& cel = papel.Em(l, c);
            ASSERT_EQ(cel.Paragrafos.size(), 1u);
            EXPECT_EQ(cel.Paragrafos[0].Texto(), std::to_string(10 * (l - 1) + c));
            EXPECT_EQ(cel.BordaTopo, l == 1) << l;
            EXPECT_EQ(cel.BordaBase, l == 3) << l;
            EXPECT_EQ(papel.LarguraColuna(c), 40 + c);
        }
    for (const Tabela& t : {tabela({3, 2}), tabela({1, 1}), Tabela(3, 2)})
        EXPECT_EQ(TabelaNoPapel(t), t);
}

// The end-force table of a 6-degree report (columns of 0.8 W and W, 4 px wider than the page)
// and a wider one: each comes within the page, every column holds its widest value on one line
// (at the table's own size, or at a smaller one added to the sheet when even that cannot fit);
// a table that fits keeps its widths.
TEST(TextoRicoTeste, AjustarTabelaALarguraCabeSemQuebrarValores) {
    for (const int colunas : {8, 11}) {
        SCOPED_TRACE(colunas);
        DocumentoRico d = DocumentoRelatorio(10);
        Tabela t(2, colunas);
        for (int c = 0; c < colunas; ++c) {
            t.Em(0, c).LarguraPreferida = c < 2 ? 68 : 85;
            t.Em(0, c).Paragrafos.push_back({1, {{c == 0 ? "Barra" : "Fx", 1}}});
            for (const char* v : {"-12345.68", "1.23E-3", "12-PE"})
                t.Em(1, c).Paragrafos.push_back({2, {{v, 0}}});
        }
        Tabela ajustada = t;
        AjustarTabelaALargura(d, ajustada, LarguraUtilPaginaRtf);
        int soma = 0;
        for (int c = 0; c < colunas; ++c) {
            soma += ajustada.LarguraColuna(c);
            const Paragrafo& p = ajustada.Em(1, c).Paragrafos[0];
            const int pontos = d.EstilosTexto[std::size_t(p.Trechos[0].Estilo)].Tamanho;
            EXPECT_EQ(pontos, colunas == 8 ? 8 : 6);
            EXPECT_GE(ajustada.LarguraColuna(c), LarguraTexto("-12345.68", pontos, false) + 2 * t.Preenchimento + 1);
        }
        EXPECT_LE(soma, LarguraUtilPaginaRtf);
        Tabela estreita = t;
        AjustarTabelaALargura(d, estreita, 2000);
        EXPECT_EQ(estreita, t);
    }
}

// A report's table long enough for several pages, saved with a page starting at its row 30:
// the header row goes on paper first, the page breaks before the line with the header again above
// it (marked as header both times), the grid closes at the foot and opens under the header; our
// reader still reads the file.
TEST(TextoRicoTeste, RtfQuebraATabelaComOCabecalhoDeNovo) {
    DocumentoRico d = DocumentoRelatorio(10);
    d.AdicionarParagrafo("Unidades: kN-m");
    Tabela t(2, 2);
    for (int c = 0; c < 2; ++c) {
        t.Em(0, c).Paragrafos.push_back({1, {{c ? "Fx" : "Barra", 1}}});
        for (int l = 0; l < 60; ++l)
            t.Em(1, c).Paragrafos.push_back({2, {{"v" + std::to_string(l), 0}}});
    }
    d.AdicionarTabela(TabelaNoPapel(t));
    const std::string rtf = GravarRtf(d, {}, {{1, 30}});
    const auto ocorrencias = [&](const std::string& a) {
        std::size_t n = 0;
        for (std::size_t p = rtf.find(a); p != std::string::npos; p = rtf.find(a, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(ocorrencias("\\trhdr"), 2u);
    EXPECT_EQ(ocorrencias("\\pagebb"), 1u);
    // Row 30 holds the table's 30th line, "v29".
    const std::size_t quebra = rtf.find("\\pagebb"), cabecalho = rtf.find("Barra", quebra);
    EXPECT_LT(rtf.find("v28}"), quebra);
    EXPECT_LT(cabecalho, rtf.find("v29}"));
    EXPECT_GT(rtf.find("v29}"), quebra);
    // The line before the break closes the grid; the one after the header opens it.
    const std::size_t antes = rtf.rfind("\\trowd", rtf.find("v28}")), depois = rtf.rfind("\\trowd", rtf.find("v29}"));
    EXPECT_NE(rtf.substr(antes, rtf.find("\\cellx", antes) - antes).find("\\clbrdrb"), std::string::npos);
    EXPECT_NE(rtf.substr(depois, rtf.find("\\cellx", depois) - depois).find("\\clbrdrt"), std::string::npos);
    EXPECT_EQ(rtf.substr(antes - 400, 400).find("\\clbrdrb"), std::string::npos);
    EXPECT_TRUE(LerRtf(rtf));
}

// On the printed pages a report's table repeats its header row atop every page it goes on to and
// no group of lines that belong together (a bar's three design lines) is split by a page's foot: a
// group that would be starts the next page, right under the header repeated there. Every line is
// printed once, no page holds a header alone, and none but the last is left half empty.
TEST(TextoRicoTeste, DocumentoEmPaginasRepeteOCabecalhoEJuntaAsLinhasDeUmItem) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DocumentoRico d = DocumentoRelatorio(10);
    // Long enough to run over a score of pages.
    const int linhasEmpilhadas = 1500;
    Tabela empilhada(2, 2);
    for (int c = 0; c < 2; ++c) {
        empilhada.Em(0, c).Paragrafos.push_back({1, {{"C", 1}}});
        for (int l = 0; l < linhasEmpilhadas; ++l)
            empilhada.Em(1, c).Paragrafos.push_back({2, {{"e" + std::to_string(l), 0}}});
    }
    d.AdicionarTabela(empilhada);
    const int grupos = 60;
    Tabela juntas(1 + 3 * grupos, 2);
    juntas.LinhasCabecalho = 1;
    juntas.JuntaComSeguinte.assign(std::size_t(juntas.Linhas), false);
    for (int l = 1; l < juntas.Linhas; ++l) {
        juntas.JuntaComSeguinte[std::size_t(l)] = (l - 1) % 3 != 2;
        for (int c = 0; c < 2; ++c)
            juntas.Em(l, c).Paragrafos.push_back({2, {{"g" + std::to_string((l - 1) / 3) + "-" + std::to_string(l), 0}}});
    }
    for (int c = 0; c < 2; ++c)
        juntas.Em(0, c).Paragrafos.push_back({1, {{"Barra", 1}}});
    for (const int antes : {0, 1, 2}) {
        SCOPED_TRACE(antes);
        DocumentoRico doc = d;
        for (int k = 0; k < antes; ++k)
            doc.AdicionarParagrafo("linha");
        doc.AdicionarTabela(juntas);
        const auto texto = DocumentoEmPaginas(doc, QSizeF(170, 257), EstilosComNome(doc, {"Titulo", "SubTitulo"}));
        const double altura = texto->pageSize().height();
        // The first column's lines and the paragraphs, page by page; the pages a table goes on to
        // with its header rows repeated by the layout above its first line there.
        std::map<int, std::vector<std::string>> porPagina;
        std::set<int> comCabecalhoRepetido;
        for (QTextBlock b = texto->begin(); b.isValid(); b = b.next()) {
            QTextCursor c(b);
            QTextTable* tabela = c.currentTable();
            if (tabela && tabela->cellAt(c).column() != 0) continue;
            const std::string t = b.text().toStdString();
            if (t.empty() || !b.layout() || b.layout()->lineCount() == 0) continue;
            const double y = texto->documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(0).y();
            const int p = int(std::floor((y + 1) / altura));
            const double topoTabela = tabela ? texto->documentLayout()->frameBoundingRect(tabela).top() : y;
            if (!porPagina.count(p) && tabela && tabela->format().headerRowCount() > 0 &&
                int(std::floor((topoTabela + 1) / altura)) < p)
                comCabecalhoRepetido.insert(p);
            porPagina[p].push_back(t);
        }
        ASSERT_GT(porPagina.size(), 2u);
        std::map<std::string, std::set<int>> grupo;
        std::set<std::string> linhas;
        std::size_t dados = 0;
        for (const auto& [p, ts] : porPagina) {
            if (p > porPagina.begin()->first) {
                EXPECT_TRUE(ts.front() == "C" || ts.front() == "Barra" || ts.front() == "linha" ||
                            comCabecalhoRepetido.count(p))
                    << "página " << p << " começa em " << ts.front();
            }
            EXPECT_TRUE(std::any_of(ts.begin(), ts.end(), [](const std::string& t) { return t[0] == 'e' || t[0] == 'g'; }))
                << "página " << p << " sem linhas";
            for (const std::string& t : ts) {
                if (t[0] != 'e' && t[0] != 'g') continue;
                ++dados;
                linhas.insert(t);
                if (t[0] == 'g') grupo[t.substr(0, t.find('-'))].insert(p);
            }
        }
        EXPECT_EQ(dados, std::size_t(linhasEmpilhadas + 3 * grupos));
        // Every page but the last is filled: none gives its foot's lines to a page of a few.
        std::size_t cheia = 0;
        for (const auto& [p, ts] : porPagina)
            cheia = std::max(cheia, ts.size());
        for (const auto& [p, ts] : porPagina) {
            if (p != porPagina.rbegin()->first) {
                EXPECT_GE(2 * ts.size(), cheia) << "página " << p;
            }
        }
        EXPECT_EQ(linhas.size(), dados);
        ASSERT_EQ(grupo.size(), std::size_t(grupos));
        for (const auto& [g, ps] : grupo)
            EXPECT_EQ(ps.size(), 1u) << g;
        // No page is left out between the first and the last.
        EXPECT_EQ(std::size_t(porPagina.rbegin()->first - porPagina.begin()->first + 1), porPagina.size());
    }
}

// The marks (a letter and a number: the first word of a paragraph or a table's first column) that
// start each page after the first: in the file "Salvar Rel." writes with no rule to keep, and in
// the toolkit's own layout of the same document for paper on the file's page.
std::pair<std::vector<std::string>, std::vector<std::string>> PaginasNoArquivoENoLeiaute(const DocumentoRico& d) {
    const auto marca = [](const std::string& t) {
        return t.size() >= 2 && std::string("pwtsr").find(t[0]) != std::string::npos && std::isdigit(static_cast<unsigned char>(t[1]));
    };
    const std::string rtf = GravarRtfEmPaginas(d, nullptr);
    std::vector<std::string> noArquivo;
    for (std::size_t q = rtf.find("\\pagebb"); q != std::string::npos; q = rtf.find("\\pagebb", q + 1)) {
        for (std::size_t a = rtf.find("{\\cs", q); a != std::string::npos; a = rtf.find("{\\cs", a + 1)) {
            const std::size_t ini = rtf.find(' ', a) + 1, fim = rtf.find('}', ini);
            std::string texto = rtf.substr(ini, fim - ini);
            texto = texto.substr(0, texto.find(' '));
            if (marca(texto)) {
                noArquivo.push_back(texto);
                break;
            }
        }
    }

    DocumentoRico papel = d;
    for (ItemDocumento& item : papel.Itens)
        if (auto* t = std::get_if<Tabela>(&item)) {
            *t = TabelaNoPapel(*t);
            AjustarTabelaALargura(papel, *t, LarguraUtilPaginaRtf);
        }
    QTextDocument texto;
    PreencherQTextDocument(papel, texto);
    texto.setDocumentMargin(0);
    texto.setPageSize(QSizeF(LarguraUtilPaginaRtf, AlturaUtilPaginaRtf * 0.97));
    texto.documentLayout()->documentSize(); // all of the layout, before reading it
    const double altura = std::floor(texto.pageSize().height() * 64) / 64;
    std::vector<std::string> noLeiaute;
    int pagina = 0;
    for (QTextBlock b = texto.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (c.currentTable() && c.currentTable()->cellAt(c).column() != 0) continue;
        const std::string t = b.text().remove(QChar::ObjectReplacementCharacter).trimmed().toStdString();
        if (!marca(t) || !b.layout() || b.layout()->lineCount() == 0) continue;
        const double y = texto.documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(0).y();
        const int p = int(std::floor((y + 1) / altura));
        if (p > pagina) noLeiaute.push_back(t.substr(0, t.find(' ')));
        pagina = std::max(pagina, p);
    }
    return {noArquivo, noLeiaute};
}

// A report of chapters (a heading, the units, a combination's heading going on in body text, a
// rule, blank lines, tables with a wrapping header row and lines tied in threes followed by a blank
// line or a rule, a paragraph that wraps), saved for paper with no rule to keep: the file starts its pages at the very lines where
// the toolkit's own layout of that document on the file's page starts them (its line heights, its
// table geometry, a row that a page's foot would cut going on under the header rows repeated).
TEST(TextoRicoTeste, RtfEmPaginasQuebraOndeOLeiauteDoToolkitQuebra) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    DocumentoRico d = DocumentoRelatorio(10);
    for (int k = 0; k < 14; ++k) {
        const std::string n = std::to_string(k);
        for (int i = 0; i < 2 + 5 * k % 11; ++i)
            d.AdicionarParagrafo("p" + n + "-" + std::to_string(i));
        if (k % 4 == 1)
            d.AdicionarParagrafo("w" + n + " " + std::string(60, 'x') + " " + std::string(70, 'y') + " " + std::string(80, 'z'));
        d.AdicionarRegua();
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("t" + n + ". Resultados", 2);
        d.AdicionarParagrafo("");
        d.AdicionarParagrafo("Unidades: kN-m");
        d.Itens.push_back(Paragrafo{0, {{"s" + n + " de ações:", 3}, {" Permanente + Sobrecarga", 0}}});
        d.AdicionarParagrafo("");
        const int grupos = 5 + 7 * k % 23;
        Tabela t(1 + 3 * grupos, 4);
        t.LinhasCabecalho = 1;
        t.JuntaComSeguinte.assign(std::size_t(t.Linhas), false);
        for (int c = 0; c < 4; ++c) {
            t.Em(0, c).LarguraPreferida = 70 + 10 * c;
            t.Em(0, c).Paragrafos.push_back({1, {{c == 3 ? "Esforço cortante na direção local" : "Barra", 1}}});
        }
        for (int l = 1; l < t.Linhas; ++l) {
            t.JuntaComSeguinte[std::size_t(l)] = (l - 1) % 3 != 2;
            for (int c = 0; c < 4; ++c)
                t.Em(l, c).Paragrafos.push_back({2, {{c ? "-1234.56" : "r" + n + "-" + std::to_string(l), 0}}});
        }
        d.AdicionarTabela(t);
        if (k % 3 == 0) d.AdicionarParagrafo("");
        if (k % 3 == 1) d.AdicionarRegua();
    }
    const auto [noArquivo, noLeiaute] = PaginasNoArquivoENoLeiaute(d);
    ASSERT_GT(noLeiaute.size(), 8u);
    EXPECT_EQ(noArquivo, noLeiaute);
}

// Lines of every size from 5 to 14 points, in the faces the program puts for Tahoma and Times New
// Roman (whose leading the toolkit's layout counts, rounded up to a pixel): body lines, bold ones,
// lines of two sizes, empty lines, pictures alone and in a line of text (on its base line or
// centred), and a table's stacked lines, saved for paper with no rule to keep. The file starts its
// pages at the lines where the toolkit's own layout of the same document starts them.
TEST(TextoRicoTeste, RtfEmPaginasQuebraOndeOToolkitEmCadaTamanhoDeFonte) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    interno::QFontDe(Fonte{}, 96, false); // the program's faces for the Windows ones
    const std::string png = PngDeTeste();
    for (const char* face : {"Tahoma", "Times New Roman"})
        for (int pontos = 5; pontos <= 14; ++pontos) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(pontos));
            DocumentoRico d = DocumentoRelatorio(10);
            d.EstilosTexto.push_back({"Corpo", face, pontos, 0});
            d.EstilosTexto.push_back({"CorpoNegrito", face, pontos, 0, true});
            const int corpo = int(d.EstilosTexto.size()) - 2, negrito = corpo + 1;
            int n = 0;
            const auto marca = [&n] { return "p" + std::to_string(n++); };
            for (int k = 0; k < 12; ++k) {
                for (int i = 0; i < 25; ++i)
                    d.AdicionarParagrafo(marca() + " 1234.56 kN", i % 3 ? corpo : negrito);
                d.AdicionarParagrafo("", corpo);
                d.AdicionarParagrafo(marca() + " de dois tamanhos", corpo);
                d.AcrescentarTexto(" e oito pontos", 0);
                d.AdicionarFigura({png, 60, 37 + k, Alinhar::Esquerda});
                d.AdicionarParagrafo(marca(), corpo);
                d.AcrescentarFigura(png, 30, 20 + 3 * k, false);
                d.AcrescentarTexto(" 12.5 m/s", corpo);
                d.AdicionarParagrafo(marca(), corpo);
                d.AcrescentarFigura(png, 30, 9 + 3 * k, true);
                d.AcrescentarTexto(" 0.95", corpo);
                Tabela t(2, 3);
                t.LinhasCabecalho = 1;
                for (int c = 0; c < 3; ++c) {
                    t.Em(0, c).Paragrafos.push_back({1, {{"Barra", negrito}}});
                    for (int l = 0; l < 4 + k; ++l)
                        t.Em(1, c).Paragrafos.push_back({2, {{c ? "-1234.56" : marca(), corpo}}});
                }
                d.AdicionarTabela(t);
            }
            const auto [noArquivo, noLeiaute] = PaginasNoArquivoENoLeiaute(d);
            ASSERT_GE(noLeiaute.size(), 3u);
            EXPECT_EQ(noArquivo, noLeiaute);
        }
}

namespace {

// What a document laid out for paper shows on its pages, read from its layout: a page without a
// line that is not blank (or a picture, or a table's row), and a line whose foot reaches past its
// page's text foot while it does not start that page (on paper it is painted over the edge).
std::vector<std::string> FalhasNoLeiaute(QTextDocument& texto) {
    texto.documentLayout()->documentSize();
    const double altura = std::floor(texto.pageSize().height() * 64) / 64;
    const QTextFrameFormat raiz = texto.rootFrame()->frameFormat();
    const double topo = raiz.topMargin(), pe = raiz.bottomMargin();
    std::vector<std::string> falhas;
    std::vector<int> escritas(std::size_t(texto.pageCount()) + 1, 0);
    for (QTextBlock b = texto.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        if (!l) continue;
        const double y = texto.documentLayout()->blockBoundingRect(b).top();
        const bool branco = b.text().trimmed().isEmpty();
        for (int k = 0; k < l->lineCount(); ++k) {
            const QTextLine linha = l->lineAt(k);
            const double de = y + linha.y(), ate = de + linha.height();
            const int pagina = int(std::floor((de + 1) / altura));
            if (branco) continue;
            if (pagina >= 0 && std::size_t(pagina) < escritas.size()) ++escritas[std::size_t(pagina)];
            if (ate > (pagina + 1) * altura - pe + 0.5 && de > pagina * altura + topo + 1)
                falhas.push_back("\"" + b.text().toStdString() + "\" de " + std::to_string(de) + " a " + std::to_string(ate) +
                                 " na página " + std::to_string(pagina + 1));
        }
    }
    for (int p = 0; p < texto.pageCount(); ++p)
        if (escritas[std::size_t(p)] == 0) falhas.push_back("página " + std::to_string(p + 1) + " sem texto");
    return falhas;
}

} // namespace

// Every end a report writes (CaudasDeRelatorio), landed at every height from 16 pixels over the
// first page's foot to 14 past it (that foot, and where the end stands, found from the layout of
// the document for paper), and tables that go on over a page to end, with a total or a heading
// after them, at every height of the next page, on A4, Letter and A5 with 20 mm margins: the
// document laid out for paper, as the print lays it out with its headings kept (and the plain
// pages, for the page sizes of a report), has no page without a line that is not blank and no line
// over its page's foot, and prints "Peso Total" once.
TEST(TextoRicoTeste, DocumentoEmPaginasSemFolhaEmBrancoNemLinhaCortada) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    int vistos = 0;
    const auto conferir = [&](const DocumentoRico& doc, QSizeF paginaMm, bool regras, const std::string& caso) {
        SCOPED_TRACE(caso + (regras ? "" : ", sem regras"));
        const auto texto = DocumentoEmPaginas(doc, paginaMm, regras ? EstilosComNome(doc, {"Titulo", "SubTitulo"}) : nullptr);
        ++vistos;
        for (const std::string& falha : FalhasNoLeiaute(*texto))
            ADD_FAILURE() << falha;
        int totais = 0;
        for (QTextBlock b = texto->begin(); b.isValid(); b = b.next())
            totais += b.text().startsWith(QStringLiteral("Peso Total"));
        int esperados = 0;
        for (const ItemDocumento& i : doc.Itens)
            if (const auto* p = std::get_if<Paragrafo>(&i)) esperados += p->Texto().rfind("Peso Total", 0) == 0;
        EXPECT_EQ(totais, esperados);
    };
    // The foot of the "chave" line, on a page tall enough for all of the document.
    const auto peDaChave = [](const DocumentoRico& doc, QSizeF paginaMm) {
        const auto texto = DocumentoEmPaginas(doc, QSizeF(paginaMm.width(), 20000), nullptr);
        texto->documentLayout()->documentSize();
        for (QTextBlock b = texto->begin(); b.isValid(); b = b.next())
            if (b.text().contains(QStringLiteral("chave")) && b.layout() && b.layout()->lineCount() > 0) {
                const QTextLine linha = b.layout()->lineAt(0);
                return texto->documentLayout()->blockBoundingRect(b).top() + linha.y() + linha.height();
            }
        ADD_FAILURE() << "chave não encontrada";
        return 0.0;
    };
    for (const auto& [nomePapel, paginaMm] : {std::pair{"A4", QSizeF(170, 257)}, std::pair{"Carta", QSizeF(175.9, 239.4)},
                                              std::pair{"A5", QSizeF(108, 170)}}) {
        for (const CaudaRelatorio& cauda : CaudasDeRelatorio()) {
            const DocumentoRico zero = RelatorioComCauda(cauda, 0, 0);
            const auto paginado = DocumentoEmPaginas(zero, paginaMm, nullptr);
            const double pe = std::floor(paginado->pageSize().height() * 64) / 64 - paginado->rootFrame()->frameFormat().bottomMargin();
            const double inicio = peDaChave(zero, paginaMm);
            const double passo = peDaChave(RelatorioComCauda(cauda, 1, 0), paginaMm) - inicio;
            ASSERT_GT(passo, 5);
            for (int k = int(std::ceil(pe - 16 - inicio)); k <= int(std::floor(pe + 14 - inicio)); ++k) {
                const int linhas = int(std::floor(k / passo));
                const DocumentoRico doc = RelatorioComCauda(cauda, linhas, int(std::lround(k - linhas * passo)));
                const std::string caso = std::string(nomePapel) + ", " + cauda.nome + ", chave a " +
                                         std::to_string(inicio + k - pe) + " px do pé";
                conferir(doc, paginaMm, true, caso);
                conferir(doc, paginaMm, false, caso);
            }
        }
    }
    // Tables that start on the first page and end on the second, the body lines over them moving
    // their end through every height of that page, a pixel at a time.
    const std::vector<CaudaRelatorio> longas = {
        {"tabela longa e total",
         [](DocumentoRico& d) {
             d.AdicionarTabela(TabelaDoRelatorio(45, 0, false));
             d.AdicionarParagrafo("");
             d.AdicionarParagrafo("Peso Total: 1234.5 kgf");
             d.AdicionarParagrafo("");
         }},
        {"tabela longa empilhada e titulo",
         [](DocumentoRico& d) {
             d.AdicionarTabela(TabelaDoRelatorio(45, 0, true));
             d.AdicionarParagrafo("");
             d.AdicionarParagrafo("3. QUADRO DE QUANTITATIVOS", 3);
             d.AdicionarParagrafo("");
             d.AdicionarParagrafo("Unidades: kN-m");
             d.AdicionarParagrafo("");
             d.AdicionarTabela(TabelaDoRelatorio(8, 0, false));
         }},
        {"tabela longa em 6 pontos e titulo logo apos",
         [](DocumentoRico& d) {
             d.AdicionarTabela(TabelaDoRelatorio(55, 6, false));
             d.AdicionarParagrafo("Peso Total: 1234.5 kgf", 3);
             d.AdicionarParagrafo("");
             d.AdicionarTabela(TabelaDoRelatorio(8, 0, false));
         }},
    };
    for (const CaudaRelatorio& cauda : longas)
        for (int linhas = 0; linhas < 75; ++linhas)
            for (int espaco = 0; espaco < 13; ++espaco)
                conferir(RelatorioComCauda(cauda, linhas, espaco), QSizeF(170, 257), true,
                         std::string(cauda.nome) + ", " + std::to_string(linhas) + " linhas e " + std::to_string(espaco) + " px");
    EXPECT_GT(vistos, 5000);
}

// Printed to PDF as the print button prints a report (A4, 20 mm margins), read back by poppler: a
// stacked table of a couple of hundred pages starts every page after the first with its repeated
// header at the same height, and body lines of as many pages start each page at the height of the
// first page's first line: no page is printed higher than the one before it.
TEST(TextoRicoTeste, ImpressaoDeCentenasDePaginasComecaCadaPaginaNaMesmaAltura) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils não instalado";
    const std::filesystem::path pasta = CriarPastaTemporaria("impressao_longa");
    DocumentoRico tabela = DocumentoRelatorio(10), linhas = DocumentoRelatorio(10);
    Tabela t(2, 3);
    for (int c = 0; c < 3; ++c) {
        t.Em(0, c).Paragrafos.push_back({1, {{c ? "Normal" : "Barra", 1}}});
        for (int l = 0; l < 13000; ++l)
            t.Em(1, c).Paragrafos.push_back({2, {{c ? "-1234.56" : std::to_string(l + 1), 0}}});
    }
    tabela.AdicionarTabela(t);
    for (int l = 0; l < 13000; ++l)
        linhas.AdicionarParagrafo("Linha " + std::to_string(l + 1));
    for (const bool ehTabela : {true, false}) {
        SCOPED_TRACE(ehTabela ? "tabela" : "linhas");
        const DocumentoRico& doc = ehTabela ? tabela : linhas;
        const std::filesystem::path pdf = pasta / (ehTabela ? "tabela.pdf" : "linhas.pdf");
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QString::fromStdString(pdf.string()));
        DocumentoEmPaginas(doc, impressora.pageRect(QPrinter::Millimeter).size(), EstilosComNome(doc, {"Titulo", "SubTitulo"}))
            ->print(&impressora);
        const auto lido = PalavrasDoPdf(pdf);
        ASSERT_TRUE(lido);
        ASSERT_GE(lido->Paginas, 150);
        // The top of each page's first word.
        std::vector<double> topo(std::size_t(lido->Paginas), 1e9);
        for (const PalavraPdf& p : lido->Palavras)
            topo[std::size_t(p.Pagina)] = std::min(topo[std::size_t(p.Pagina)], p.yMin);
        const double referencia = topo[ehTabela ? 1 : 0];
        for (std::size_t k = ehTabela ? 1 : 0; k < topo.size(); ++k)
            EXPECT_NEAR(topo[k], referencia, 0.1) << "página " << k + 1;
    }
    std::filesystem::remove_all(pasta);
}

// A report written item by item, held in memory or going to its file from the start, is byte
// for byte the document saved whole: runs added after a rule start a paragraph, a table's cells
// come column by column although they were filled line by line, and a table large enough to
// reach the file in several pieces still gets its count of items set at the end. A folder that
// cannot take the file keeps everything in memory.
TEST(TextoRico, EscritorRvfIgualAoDocumentoGravadoInteiro) {
    const auto pasta = CriarPastaTemporaria("textorico_escritor");
    const DocumentoRico inicio = DocumentoCompleto();
    DocumentoRico doc = inicio, estilos = inicio;
    estilos.Limpar();
    doc.AdicionarRegua();
    doc.AcrescentarTexto("depois da régua", 1);
    doc.AdicionarParagrafo("Total: ", 0, 2);
    doc.AcrescentarTexto("3", 1);
    const int linhas = 120'000;
    Tabela t(2, 3);
    for (int c = 0; c < 3; ++c) {
        t.Em(0, c).LarguraPreferida = 85;
        t.Em(0, c).BordaBase = false;
        t.Em(0, c).Paragrafos.push_back({1, {{"C" + std::to_string(c), 1}}});
        for (int l = 0; l < linhas; ++l)
            t.Em(1, c).Paragrafos.push_back({2, {{std::to_string(l * 3 + c) + ".25", 0}}});
    }
    doc.AdicionarTabela(t);
    doc.AdicionarParagrafo("", 0, 0);
    const std::string esperado = GravarRvf(doc);
    ASSERT_GT(esperado.size(), std::size_t(8) << 20);

    const auto escrever = [&](EscritorRvf& e) {
        for (const auto& item : inicio.Itens)
            e.Item(item);
        e.AdicionarRegua({});
        e.AcrescentarTexto("depois da régua", 1);
        e.AdicionarParagrafo("Total: ", 0, 2);
        e.AcrescentarTexto("3", 1);
        TabelaRvf r(2, 3);
        for (int c = 0; c < 3; ++c) {
            r.Em(0, c).LarguraPreferida = 85;
            r.Em(0, c).BordaBase = false;
            r.AcrescentarParagrafo(0, c, "C" + std::to_string(c), 1, 1);
        }
        for (int l = 0; l < linhas; ++l)
            for (int c = 0; c < 3; ++c)
                r.AcrescentarParagrafo(1, c, std::to_string(l * 3 + c) + ".25", 0, 2);
        e.AdicionarTabela(r);
        e.AdicionarParagrafo("", 0, 0);
    };
    const auto ler = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string arquivo = (pasta / "relatorio.rvf").string();
    {
        EscritorRvf e(estilos);
        escrever(e);
        EXPECT_TRUE(e.Conteudo() == esperado);
        EXPECT_FALSE(e.GravarEm((pasta / "falta" / "a.rvf").string()));
        EXPECT_FALSE(e.Salvar((pasta / "falta" / "a.rvf").string()));
        EXPECT_FALSE(e.Vazio()) << "kept for another try";
        ASSERT_TRUE(e.Salvar(arquivo));
        EXPECT_TRUE(e.Vazio());
        EXPECT_TRUE(ler(arquivo) == esperado);
    }
    std::filesystem::remove(arquivo);
    {
        EscritorRvf e(estilos);
        ASSERT_TRUE(e.GravarEm(arquivo));
        escrever(e);
        EXPECT_FALSE(std::filesystem::exists(arquivo)) << "in place only when complete";
        EXPECT_FALSE(e.Salvar((pasta / "outro.rvf").string()));
        ASSERT_TRUE(e.Salvar(arquivo));
        EXPECT_TRUE(ler(arquivo) == esperado);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta), {}), 1) << "no temporary file left";
    std::filesystem::remove_all(pasta);
}
