// The wind report: written by code into the report frame's document on entering page
// Resultados, and saved to the record's report file when the caller named one.
#include "F_PressaoDin.h"

#include "CanvasImagem.h"
#include "DiagramasCoef.h"
#include "FRA_EditorRTF.h"
#include "MotorVento.h"
#include "Arquivos.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Redad.h"
#include "U_RichView.h"
#include "Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

namespace zefira {

namespace {

// Gives the field as the user typed it, trimmed, so its decimals in the report are the user's own
// and not those of num below.
std::string T(const QLineEdit* e) {
    return plat::Aparar(plat::QStringParaAnsi(e->text()));
}

// A label with no picture yields a null image, not an error, so a diagram that was not drawn does
// not stop the report at this step.
QImage Imagem(const QLabel* l) {
    const QPixmap p = l->pixmap();
    return p.isNull() ? QImage() : p.toImage();
}

// Labels show their line breaks as "\n"; the writer breaks paragraphs at CR LF.
std::string Legenda(const QLabel* l) {
    // Entries of LabelCpi come through here; a null one gives an empty text and not a crash.
    if (!l) return {};
    return TrocaCaractere(plat::QStringParaAnsi(l->text()), '\n', "\r\n");
}

// Styles the report needs when its styles file is missing: body, chapter, section, subsection.
void EstilosPadrao(plat::DocumentoRico& doc) {
    // The position in the vector is the style number, so the order body, chapter, section,
    // subsection must stay.
    doc.EstilosTexto.resize(4);
    // Style 3 has the same size as the body, 10, and stands out just by being bold and in the
    // title colour.
    const int tamanhos[4] = {10, 12, 11, 10};
    for (int i = 0; i < 4; ++i) {
        plat::EstiloTexto& e = doc.EstilosTexto[std::size_t(i)];
        e.Nome = "Estilo " + std::to_string(i);
        e.Fonte = "Arial";
        e.Tamanho = tamanhos[i];
        e.Negrito = i > 0;
        e.Cor = i > 0 ? kAzulTitulo : 0;
    }
    doc.EstilosParagrafo.resize(3);
}

const char* const kDescricaoTalude = "      Inclinação média do talude ou encosta do morro";

} // namespace

// Writes the sections in a fixed order: basic speed, S1, S2, S3, pressure, then either the shape
// coefficients or the drag of a multi-storey building. It calculates almost nothing: S1, S2, S3,
// Vk, the Pdin values, Cpi, Ca and the pictures in the labels must be up to date before the call.
// RelatorioGravado starts false, so an exception on the way leaves it false.
void TFrm_PDin::GeraRelatorio() {
    RelatorioGravado = false;
    TfraEditorRTF& ed = *fraEditorRTF1;
    ed.New(); // asks about a modified report; the answer does not stop the new one
    // Whatever New leaves behind, the report starts from an empty document with no file name, so
    // text of an earlier record cannot stay in it.
    ed.Documento.Limpar();
    ed.NomeArquivo.clear();
    plat::DocumentoRico& doc = ed.Documento;
    // Styles come before any text. When the file cannot be loaded, EstilosPadrao supplies a set
    // with the same role for each number.
    if (!CarregaEstilos(doc, plat::JuntarCaminho(PastaDoModulo(), "zfr_styles.ini"), "StyleAzul"))
        EstilosPadrao(doc);
    // The writer is bound to the frame's own document: everything sent to rv below lands in
    // ed.Documento, which SalvarRelatorio later writes out.
    CRichView rv;
    rv.SetRichView(&doc);
    const auto num = [](double v, const char* picture) { return FormataNumero(v, picture); };

    rv.Titulo("Ação do vento na edificação", true, false, false, true);
    rv.Titulo("Determinação da pressão dinâmica do vento", false, true, false, false);
    rv.Titulo("Velocidade básica do vento", false, false, true, false);
    rv.Figura(Imagem(imgMapa), 0, 1);
    rv.Texto("Vo = " + T(txtV0) + " m/s", 0, 0);
    rv.Texto(kAvisoMapaV0, 0, 0);
    rv.LinhaEmBranco();

    rv.Titulo("Fator topográfico S1", false, false, true, false);
    rv.LinhaEmBranco();
    const std::string s1 = num(S1, "0.00");
    // Just the branch for slopes of 6 to 17 degrees, or 45 and more, prints these two lines.
    const std::string zd[2] = {"z = " + T(txtS1Z) + " m" + std::string(12, ' ') +
                                   "Altura medida a partir da superfície do terreno no ponto considerado",
                               "d = " + T(txtS1D) + " m" + std::string(12, ' ') +
                                   "Diferença de nível entre a base e o topo do talude ou morro"};
    if (Opcao(1)) {
        AdicionaFiguraTexto(rv, "fig01_ZFR.bmp", "", "", "Terreno plano ou fracamente acidentado", 1);
    } else if (Opcao(2)) {
        // The number chooses the branch, while the report prints the text as typed in tetaTexto.
        const double teta = LeValorNumerico(txtS1Theta, true, 0.0, true);
        const std::string tetaTexto = T(txtS1Theta);
        // Each branch below must set this: it is joined to a std::string after them, and a null
        // pointer there is undefined behaviour.
        const char* extra = nullptr;
        // The angle picks the figures. Up to 3 degrees the flat-terrain figure is used; 4 falls in
        // the first interpolation range (fig09, fig10) and 20 in the second (fig09, fig11); 10
        // takes fig03 to fig05 and 50 takes fig06 to fig08. The limits 6, 17 and 45 themselves
        // belong to the last branch.
        if (teta <= 3) {
            AdicionaFiguraTexto(rv, "fig01_ZFR.bmp", "", "", "Em função da altura com ", 1);
            extra = "fig02_ZFR.bmp";
        } else if (teta < 6 || (teta > 17 && teta < 45)) {
            AdicionaFiguraTexto(rv, "fig09_ZFR.bmp", s1, "", "Obtido por interpolação linear com ", 1);
            extra = teta < 6 ? "fig10_ZFR.bmp" : "fig11_ZFR.bmp";
        } else {
            // Just 6 to 17 or 45 and above can reach this point, so one comparison with 17 tells
            // the two apart.
            const bool encosta = teta <= 17;
            rv.Texto(zd[0], 0, 0);
            rv.Texto(zd[1], 0, 0);
            AdicionaFiguraTexto(rv, encosta ? "fig03_ZFR.bmp" : "fig06_ZFR.bmp", tetaTexto, "°",
                                kDescricaoTalude, 1);
            AdicionaFiguraTexto(rv, encosta ? "fig04_ZFR.bmp" : "fig07_ZFR.bmp", s1, "",
                                "Em função da altura com ", 1);
            extra = encosta ? "fig05_ZFR.bmp" : "fig08_ZFR.bmp";
        }
        rv.Figura(CarregaBitmap(std::string("Imagens\\") + extra), -1, 1);
    } else if (Opcao(3)) {
        AdicionaFiguraTexto(rv, "fig12_ZFR.bmp", s1, "",
                            "Vales profundos, protegidos de ventos de qualquer direção", 1);
    }

    rv.LinhaEmBranco();
    rv.Titulo("Fator que relaciona rugosidade, dimensões da edificação e altura sobre o terreno S2", false,
              false, true, false);
    rv.LinhaEmBranco();
    static const char* const kCategorias[5] = {"I", "II", "III", "IV", "V"};
    static const char* const kClasses[3] = {"A", "B", "C"};
    // The result is the option's own number, or 0 when none is checked, and then the line is left
    // out. Option 6 gives index 2, category III.
    if (const int c = OpcaoSelecionada(4, 8))
        rv.Texto(std::string("Rugosidade do terreno: categoria ") + kCategorias[c - 4], 0, 0);
    // Same scheme with base 9: option 10 gives index 1, class B.
    if (const int c = OpcaoSelecionada(9, 11))
        rv.Texto(std::string("Dimensões da edificação: classe ") + kClasses[c - 9], 0, 0);
    rv.Texto("Z = " + T(txtS2Z) + " m" + std::string(11, ' ') + "Altura acima do terreno", 0, 0);
    AdicionaFiguraTexto(rv, "fig13_ZFR.bmp", num(S2, "0.00"), "", "", 1);

    rv.LinhaEmBranco();
    rv.Titulo("Fator estatístico S3", false, false, true, false);
    rv.LinhaEmBranco();
    // Options 12 to 16 stand for groups 1 to 5, so option 14 prints group 3.
    if (const int g = OpcaoSelecionada(12, 16)) rv.Texto("Edificação Grupo " + std::to_string(g - 11), 0, 0);
    AdicionaFiguraTexto(rv, "fig14_ZFR.bmp", num(S3, "0.00"), "", "", 1);

    rv.Titulo("Pressão dinâmica", false, false, true, false);
    rv.Texto("Vo = " + T(txtV0) + " m/s" + std::string(7, ' ') + "Velocidade básica do vento", 0, 0);
    AdicionaFiguraTexto(rv, "fig15_ZFR.bmp", num(Vk, "0.00"), "m/s", "Velocidade característica do vento", 1);
    {
        std::string q, unidade;
        // Both unit names must be set for the chosen force unit to be used; otherwise the pressure
        // is printed in N/m². The area is m² in both cases.
        if (!UnidadeComprimento.empty() && !UnidadeForca.empty()) {
            if (plat::IguaisSemCaixa(UnidadeForca, "kgf"))
                q = num(PdinKgf, "0.00");
            else if (plat::IguaisSemCaixa(UnidadeForca, "tf"))
                q = num(PdinTf, "0.000");
            else if (plat::IguaisSemCaixa(UnidadeForca, "kN"))
                q = num(PdinKN, "0.00");
            else
                q = num(PdinKN * 1000, "0.00");
            unidade = UnidadeForca + "/m²";
        } else {
            q = num(PdinKN * 1000, "0.00");
            unidade = "N/m²";
        }
        AdicionaFiguraTexto(rv, "fig16_ZFR.bmp", q, unidade, "", 1);
    }

    const int tipo = TipoEdificacao();
    // Multi-storey buildings get drag coefficients and a load figure; the other types get wall,
    // roof and internal pressure coefficients.
    if (tipo != TipoMultiplosPavimentos) {
        rv.LinhaEmBranco();
        rv.Titulo("Coeficientes de forma externo para paredes de edificações de planta retangular", false,
                  true, false, false);
        rv.LinhaEmBranco();
        // Shared by both wind directions, which print the same three dimensions.
        const auto dimensoes = [&] {
            rv.Texto("a = " + T(txtDimA) + " m" + std::string(10, ' ') +
                         "Maior dimensão horizontal da edificação",
                     0, 0);
            rv.Texto("b = " + T(txtDimB) + " m" + std::string(10, ' ') +
                         "Menor dimensão horizontal da edificação",
                     0, 0);
            rv.Texto("h = " + T(txtDimH) + " m" + std::string(12, ' ') + "Altura da edificação", 0, 0);
        };
        rv.Texto("Redad a 0º", 2, 0);
        dimensoes();
        AdicionaFiguraTexto(rv, "fig17_ZFR.bmp", T(txtDimA1), "m", "", 1);
        AdicionaFiguraTexto(rv, "fig18_ZFR.bmp", T(txtDimA2), "m", "", 1);
        rv.Figura(Imagem(imgCpePar0), 0, 0);
        rv.LinhaEmBranco();
        rv.Texto("Redad a 90º", 2, 0);
        dimensoes();
        AdicionaFiguraTexto(rv, "fig19_ZFR.bmp", T(txtDimB1), "m", "", 1);
        rv.Figura(Imagem(imgCpePar90), 0, 0);

        // Indexed by the building type, so the order must follow the type numbers: 0 two slopes, 1
        // one slope, 2 curved. A type outside 0 to 2 prints no roof title.
        static const char* const kTelhados[3] = {
            "Coeficientes de forma externo para telhados com duas águas em edificações de planta retangular",
            "Coeficientes de forma externo para telhados com uma água em edificações de planta retangular",
            "Coeficientes de forma externo para telhados de seção circular em edificações de planta "
            "retangular"};
        if (tipo >= 0 && tipo <= 2) rv.Titulo(kTelhados[tipo], false, true, false, false);
        rv.Texto("Redad a 0º", 2, 0);
        rv.Figura(Imagem(imgCpeTelha0), 0, 0);
        rv.Texto("Redad a 90º", 2, 0);
        rv.Figura(Imagem(imgCpeTelha90), 0, 0);
        if (tipo == TipoUmaAgua) {
            rv.Texto("Redad a -90º", 2, 0);
            rv.Figura(Imagem(imgCpeTelhaCpeMed), 0, 0);
        }

        rv.Titulo("Coeficientes de pressão interna", false, true, false, false);
        // One row per option from 17 to 25, holding positions in LabelCpi in printing order; 0
        // means no label. Option 19 uses row 2 and prints label 59 before 58, option 23 prints
        // just 64, and option 25 prints none.
        static const int kLegendas[9][2] = {{54, 55}, {56, 57}, {59, 58}, {59, 60}, {61, 62},
                                            {61, 63}, {64, 0},  {65, 66}, {0, 0}};
        if (const int o = OpcaoSelecionada(17, 25))
            for (int n : kLegendas[o - 17])
                if (n) rv.Texto(Legenda(LabelCpi[std::size_t(n)]), 0, 0);
        rv.LinhaEmBranco();
        QImage bmp;
        const auto figuraCpi = [&](double cpi, int estiloParagrafo) {
            DesenhaCpi(bmp, tipo, cpi);
            rv.Figura(bmp, estiloParagrafo, 0);
        };
        // Options 19 to 25 hold one value per wind direction; 17, 18 and 23 two alternatives
        // that hold for either direction.
        if (OpcaoSelecionada(19, 22) || Opcao(24) || Opcao(25)) {
            rv.Texto("Redad a 0º", 2, 0);
            figuraCpi(Cpi[0], 0);
            rv.LinhaEmBranco();
            rv.Texto("Redad a 90º", 2, 0);
            figuraCpi(Cpi[1], 0);
        } else {
            for (const char* direcao : {"Redad a 0º", "Redad a 90º"}) {
                if (direcao[9] == '9') rv.LinhaEmBranco();
                rv.Texto(direcao, 2, 0);
                // Here both values are alternatives, so the pair is drawn under each direction; in
                // the branch above Cpi[0] belongs to 0º and Cpi[1] to 90º.
                figuraCpi(Cpi[0], 0);
                figuraCpi(Cpi[1], -1);
            }
        }
    } else {
        rv.LinhaEmBranco();
        rv.Texto("2. Coeficientes de arrasto", 1, 0);
        rv.LinhaEmBranco();
        // Low turbulence is the default: it applies whenever the second button is not checked.
        const bool baixa = !radCaRedad[1]->isChecked();
        rv.Texto(baixa ? "Redad de baixa turbulência" : "Redad de alta turbulência", 2, 0);
        rv.Figura(Imagem(baixa ? imgCaVBT : imgCaVAT), 0, 1);
        rv.Texto("Redad a 0º", 2, 0);
        rv.Texto("ca = " + num(Ca[0], "0.00"), 0, 0);
        rv.LinhaEmBranco();
        rv.Texto("Redad a 90º", 2, 0);
        rv.Texto("ca = " + num(Ca[1], "0.00"), 0, 0);
        rv.Texto(kAvisoGraficosCa, 0, 0);
        rv.LinhaEmBranco();
        rv.LinhaEmBranco();
        rv.Texto("2. Carregamento", 1, 0);
        rv.LinhaEmBranco();
        // Loaded directly: without it the load figure cannot be written and the report stops.
        QImage carga = CarregarImagemModulo("Imagens\\zfr_predio_carga.bmp");
        // The exception leaves a partly written document on the frame, with RelatorioGravado still
        // false and nothing saved.
        if (carga.isNull())
            throw std::runtime_error("Não foi possível abrir o arquivo " +
                                     plat::JuntarCaminho(PastaDoModulo(), "Imagens/zfr_predio_carga.bmp"));
        // Gives the labels a true-colour image to be drawn on, whatever colour depth the file has.
        carga = carga.convertToFormat(QImage::Format_RGB32);
        std::string c0, c90;
        // The load is the dynamic pressure times the drag coefficient of each direction, in the
        // chosen force unit: 80 kgf/m² with ca 1.2 gives 96.
        if (plat::IguaisSemCaixa(UnidadeForca, "kgf")) {
            c0 = num(PdinKgf * Ca[0], "0.");
            c90 = num(PdinKgf * Ca[1], "0.");
        } else if (plat::IguaisSemCaixa(UnidadeForca, "tf")) {
            c0 = num(PdinTf * Ca[0], "0.000");
            c90 = num(PdinTf * Ca[1], "0.000");
        } else if (plat::IguaisSemCaixa(UnidadeForca, "kN")) {
            c0 = num(PdinKN * Ca[0], "0.00");
            c90 = num(PdinKN * Ca[1], "0.00");
        } else {
            c0 = num(PdinKN * 1000 * Ca[0], "0.00");
            c90 = num(PdinKN * 1000 * Ca[1], "0.00");
        }
        {
            // The canvas lives just in this block, so it is gone before the image is handed to the
            // report.
            plat::CanvasImagem c(carga);
            c.Font.Color = plat::clBlack;
            // The positions are pixels of this particular figure; a picture with another size or
            // layout needs new ones.
            TextoCentrado(c, 21, 92, c0);
            TextoCentrado(c, 253, 92, c90);
            TextoCentrado(c, 392, 179, UnidadeForca + "/m²");
        }
        rv.Figura(carga, 0, 0);
    }

    // The text was generated, not edited, so the next New has no reason to ask about it.
    ed.Modificado = false;
    ed.Atualizar();
    // Saved last, once the document is complete. With no file name this still yields true, so the
    // flag means that nothing failed, not that a file exists.
    RelatorioGravado = SalvarRelatorio(ArquivoRelatorio);
    // A replay has no window: it reports the failure through its own error.
    if (!RelatorioGravado && isVisible())
        plat::Ui().CaixaMensagem("Não foi possível gravar o relatório " + ArquivoRelatorio, {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Erro);
}

// Writes whatever the frame's document holds at the moment, so GeraRelatorio calls it after the
// last section.
bool TFrm_PDin::SalvarRelatorio(const std::string& arquivo) {
    if (arquivo.empty()) return true; // the record asked for no report file
    return SalvarDocumento(arquivo, fraEditorRTF1->Documento);
}

} // namespace zefira
