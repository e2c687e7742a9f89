// The design report and the material list over designed bars: the sample project designed by
// the real profiles library after a real analysis, and small models for the grouping rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>

#include "CadeiaAnalise.h"
#include "ConversorSoffice.h"
#include "FormatarValor.h"
#include "TextoRico.h"
#include "Numeros.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

class RelatorioDimensionamento : public CadeiaAnalise {
protected:
    void TearDown() override {
        UnidadeComprimentoAtual = unidades_[0];
        UnidadeForcaAtual = unidades_[1];
        CadeiaAnalise::TearDown();
    }
    CGeometria& Geo() const { return v->Modelo->Geometria; }
    // The sample project, analysed and designed by the profiles library of the program folder.
    void ExemploDimensionado() {
        std::string projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ASSERT_EQ(v->AbrirArquivo(projeto, 1), 0);
        Analisar();
        CModelo& m = *v->Modelo;
        ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
        // As the program binds it: the design swaps forces of turned sections through it.
        Geo().Barras.OrientacaoPerfil =
            reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
        secoes.clear();
        for (int i = 0; i < Geo().Barras.Count(); ++i) {
            CLinha* b = Geo().Barras.Barra(i);
            b->Selecionado = true;
            secoes.push_back({b->Dimensionamento->Iy, b->Dimensionamento->Iz});
        }
        resultado = m.Dimensionar(2);
        ASSERT_GE(resultado, 1);
    }
    // A two-bay portal (columns 4 m high, bays of 6 m, fixed bases) under a load along its beams
    // and a push at its eaves, analysed and designed by the real libraries. `cm`: built in the
    // units of a new model (cm, kgf); else in m and kN.
    void PorticoDuasNaves(bool cm) {
        UnidadeComprimentoAtual = cm ? UNID_CM : UNID_M;
        UnidadeForcaAtual = cm ? UNID_KGF : UNID_KN;
        const double l = cm ? 1.0 : 0.01, f = cm ? 1.0 : 0.00980665; // from cm and kgf
        const auto barra = [&](float x1, float z1, float x2, float z2) {
            CLinha* b = Barra(float(x1 * l), 0, float(z1 * l), float(x2 * l), 0, float(z2 * l));
            b->ModuloElasticidade = float(E * f / (l * l));
            b->ModuloCisalhamento = float(G * f / (l * l));
            S_DadosDimensionamento& d = *b->Dimensionamento;
            d.Area = float(A * l * l), d.Iy = float(Iy * l * l * l * l), d.Iz = float(Iz * l * l * l * l);
            d.Ix = float(Ix * l * l * l * l);
            std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 310 52.0");
            return b;
        };
        std::vector<CLinha*> pilares, vigas;
        for (int k = 0; k < 3; ++k)
            pilares.push_back(barra(600.0f * k, 0, 600.0f * k, 400));
        for (int k = 0; k < 2; ++k)
            vigas.push_back(barra(600.0f * k, 400, 600.0f * (k + 1), 400));
        for (CLinha* p : pilares)
            Vincular(p->NoInicial, {1, 1, 1, 1, 1, 1});
        for (CLinha* viga : vigas)
            Distribuida(viga, float(-25 * f / l));
        Concentrada(pilares[0]->NoFinal, 0, float(1500 * f), 0);
        Combinacao("C1", {{0, 1.4f, 1.0f}});
        Analisar();
    }
    // The portal's full design report saved as RTF and read by LibreOffice.
    void LinhasNoLibreOffice(bool cm);
    std::vector<std::array<float, 2>> secoes; // Iy, Iz of each bar before the design
    int resultado = 0;
    // A bar the library would have designed: profile, steel and weight per metre.
    static void Projetada(CLinha* b, const char* perfil, const char* aco, float peso) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", perfil);
        std::snprintf(d.Aco, sizeof d.Aco, "%s", aco);
        d.PesoLinear = peso;
        d.MascaraRazoes = 1;
        d.Razoes[0] = 0.5f;
    }

    std::int16_t unidades_[2] = {UnidadeComprimentoAtual, UnidadeForcaAtual};
};

// The material list of the designed sample (m, kN): its four bars are W 310 x 52.0,
// 52 kgf/m in MR250; two columns of 5 m and two rafters rising 1.5 m over 5 m make one line.
TEST_F(RelatorioDimensionamento, ListaMaterialDoExemploComPesosCalculadosAMao) {
    ExemploDimensionado();
    const double comprimento = 2 * 5.0 + 2 * std::sqrt(5.0 * 5.0 + 1.5 * 1.5), peso = 52.0 * comprimento;
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    ASSERT_EQ(v->Modelo->ListaMaterial(doc, "Pórtico", false), 1);
    EXPECT_EQ(doc.TextoPlano(), "\nLISTA DE MATERIAL: Pórtico\n\nUnidades: kN-m\n\nPerfil\tAço\tL total\tPeso(kgf)\n"
                                "W 310 52.0\tMR250\t" +
                                    FormatarValor(comprimento) + "\t" + FormatarValor(peso) +
                                    "\n\nPeso Total: " + FormatarValor(peso) + " kgf\n\n");
    EXPECT_EQ(FormatarValor(peso), "1062.9");
}

// The design report of the designed sample with every item: each designed bar's group holds its
// record's forces, resistances and ratios (the governing side of the axial force), its largest
// ratio, length and profile; the quantities follow as section 2, with the total weight.
TEST_F(RelatorioDimensionamento, RelatorioDoExemploIgualAosRegistros) {
    ExemploDimensionado();
    CModelo& m = *v->Modelo;
    std::memset(m.TextoRelatorio + 50, 0, 50);
    for (int k : {0, 15, 16, 17, 18})
        m.TextoRelatorio[50 + k] = 1;
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    ASSERT_EQ(m.RelatorioDimensionamento(doc, "15/12/2026", "10:42"), 1);
    const std::string r = doc.TextoPlano();
    EXPECT_NE(r.find("Quelmar 3D / DIMENSIONAMENTO\nCliente: "), std::string::npos) << r;
    EXPECT_NE(r.find("\nData: 15/12/2026\nHora: 10:42\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\n1. DIMENSIONAMENTO\n\nUnidades: "), std::string::npos) << r;
    EXPECT_NE(r.find("\nBarra\t\tNormal\tCortante Y\tCortante Z\tMomento X\tMomento Y\tMomento Z\tEq. Int. Max.\tComp."
                     "\tDimensionamento\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("\n2. QUADRO DE QUANTITATIVOS\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("VIGA MISTA"), std::string::npos);
    const auto F = [](double x) { return FormatarValor(x); };
    const auto razao = [](double s, double res) { return plat::FormatarFloat(std::fabs(s / res), "0.##"); };
    int projetadas = 0;
    for (int i = 0; i < Geo().Barras.Count(); ++i) {
        const CLinha& b = *Geo().Barras.Barra(i);
        if (!m.BarraDimensionada(b)) continue;
        ++projetadas;
        const S_DadosDimensionamento& d = *b.Dimensionamento;
        const bool positivo = std::fabs(d.SolNMax) / std::fabs(d.ResNMax) > std::fabs(d.SolNMin) / std::fabs(d.ResNMin);
        const float n = positivo ? d.SolNMax : d.SolNMin, rn = positivo ? d.ResNMax : d.ResNMin;
        const std::string grupo =
            "\n" + std::to_string(i + 1) + "\tSol.\t" + F(n) + "\t" + F(d.SolVy) + "\t" + F(d.SolVz) + "\t" +
            F(b.Resultados[15]) + "\t" + F(d.SolMy) + "\t" + F(d.SolMz) + "\t" + F(MaiorRazaoDimensionamento(d)) + "\t" +
            F(b.Comprimento()) + "\t" + std::string(d.Perfil) + "\n \tRes.\t" + F(rn) + "\t" + F(d.ResVy) + "\t" +
            F(d.ResVz) + "\t---\t" + F(d.ResMy) + "\t" + F(d.ResMz) + "\t \t \t \n \tSd/Rd\t" +
            (std::fabs(n) < 0.001f ? "---" : razao(n, rn)) + "\t" + razao(d.SolVy, d.ResVy) + "\t" +
            razao(d.SolVz, d.ResVz) + "\t---\t" + razao(d.SolMy, d.ResMy) + "\t" + razao(d.SolMz, d.ResMz) +
            "\t \t \t \n";
        EXPECT_NE(r.find(grupo), std::string::npos) << grupo << "\n" << r;
    }
    EXPECT_GT(projetadas, 0);
}

// The designed sample's report as LibreOffice prints it from our RTF: the design table with
// every column fits the printable width of the A4 page, so the last columns, "Comp." and
// "Dimensionamento" with each bar's profile, are on the page; the design forces of the "Sol."
// rows are those the bars were checked for, not zeros.
TEST_F(RelatorioDimensionamento, TabelaNaLarguraDaPaginaNoLibreOffice) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    ExemploDimensionado();
    CModelo& m = *v->Modelo;
    std::memset(m.TextoRelatorio + 50, 0, 50);
    m.TextoRelatorio[50] = 1;
    for (int i = 0; i < Geo().Barras.Count(); ++i) {
        const S_DadosDimensionamento& d = *Geo().Barras.Barra(i)->Dimensionamento;
        EXPECT_GT(std::fabs(d.SolMy) + std::fabs(d.SolMz), 0.0f) << i;
        EXPECT_LT(d.SolNMin, 0.0f) << i;
    }
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    ASSERT_EQ(m.RelatorioDimensionamento(doc, "", ""), 1);
    const auto arquivo = std::filesystem::path(raiz) / "Dimensionamento.rtf";
    ASSERT_TRUE(plat::SalvarRtf(arquivo.string(), doc));
    const auto leiaute = LeiauteEmPdf(arquivo);
    ASSERT_TRUE(leiaute) << "a conversão falhou";
    ASSERT_GT(leiaute->LarguraPagina, 500.0);
    // The right margin is 2 cm (56.7 pt); a word past it lies off the printable area.
    const double limite = leiaute->LarguraPagina - 56.7 + 1.0;
    int vistas = 0, perfis = 0;
    for (const PalavraPdf& p : leiaute->Palavras) {
        if (p.Texto == "Comp." || p.Texto == "Dimensionamento") {
            ++vistas;
            EXPECT_LE(p.xMax, limite) << p.Texto;
        }
        if (p.Texto == "52.0") {
            ++perfis;
            EXPECT_LE(p.xMax, limite);
        }
    }
    EXPECT_EQ(vistas, 2);
    EXPECT_GE(perfis, Geo().Barras.Count());
}


// The cells of each line of a designed bar's group in the full design report, from its record.
std::vector<std::vector<std::string>> LinhasDaBarra(const CLinha& b, int posicao) {
    const auto F = [](double x) { return FormatarValor(x); };
    const auto razao = [](double s, double r) {
        return std::fabs(r) < 0.001 ? std::string("---") : plat::FormatarFloat(std::fabs(s / r), "0.##");
    };
    const S_DadosDimensionamento& d = *b.Dimensionamento;
    const bool positivo = std::fabs(d.SolNMax) / std::fabs(d.ResNMax) > std::fabs(d.SolNMin) / std::fabs(d.ResNMin);
    const float n = positivo ? d.SolNMax : d.SolNMin, rn = positivo ? d.ResNMax : d.ResNMin;
    return {{std::to_string(posicao + 1), "Sol.", F(n), F(d.SolVy), F(d.SolVz), F(b.Resultados[15]), F(d.SolMy),
             F(d.SolMz), F(MaiorRazaoDimensionamento(d)), F(b.Comprimento()), std::string(d.Perfil)},
            {" ", "Res.", F(rn), F(d.ResVy), F(d.ResVz), "---", F(d.ResMy), F(d.ResMz), " ", " ", " "},
            {" ", "Sd/Rd", std::fabs(n) < 0.001f ? "---" : razao(n, rn), razao(d.SolVy, d.ResVy),
             razao(d.SolVz, d.ResVz), "---", razao(d.SolMy, d.ResMy), razao(d.SolMz, d.ResMz), " ", " ", " "}};
}

std::vector<std::string> Palavras(const std::vector<std::string>& celulas) {
    std::vector<std::string> p;
    for (const std::string& c : celulas) {
        std::istringstream s(c);
        for (std::string w; s >> w;)
            p.push_back(w);
    }
    return p;
}

// The words of the PDF grouped into lines (page, then height), left to right.
std::vector<std::vector<std::string>> LinhasDoPdf(const LeiauteSoffice& l) {
    std::map<std::pair<int, long>, std::vector<const PalavraPdf*>> linhas;
    for (const PalavraPdf& p : l.Palavras)
        linhas[{p.Pagina, std::lround(p.yMax * 2)}].push_back(&p);
    std::vector<std::vector<std::string>> r;
    for (auto& [chave, ps] : linhas) {
        std::sort(ps.begin(), ps.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
        r.emplace_back();
        for (const PalavraPdf* p : ps)
            r.back().push_back(p->Texto);
    }
    return r;
}

} // namespace

namespace {

// The portal's full design report, as the results page saves it, read by LibreOffice, in the
// units of a new model (cm, kgf: moments of tens of thousands of kgf·cm) and in kN·m. As text,
// each line of each bar gives its cells in order, so that bar 1's "Res." line holds the
// resistances and its "Sd/Rd" line the ratios; on paper, each of those lines is one line of
// whole values (no "-" parted from its digits), the design table is on the page's width and
// nothing stands between the last bar's last line and the next section.
void RelatorioDimensionamento::LinhasNoLibreOffice(bool cm) {
    {
        PorticoDuasNaves(cm);
        CModelo& m = *v->Modelo;
        ASSERT_TRUE(m.Analisado);
        m.ModuloPerfis.Liberar();
        ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
        Geo().Barras.OrientacaoPerfil =
            reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            Geo().Barras.Barra(i)->Selecionado = true;
        ASSERT_GE(m.Dimensionar(2), 1);
        std::memset(m.TextoRelatorio + 50, 0, 50);
        for (int k : {0, 15, 16, 17, 18})
            m.TextoRelatorio[50 + k] = 1;
        plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
        ASSERT_EQ(m.RelatorioDimensionamento(doc, "15/12/2026", "10:42"), 1);
        const auto arquivo = std::filesystem::path(raiz) / (cm ? "Dimensionamento_cm.rtf" : "Dimensionamento_m.rtf");
        ASSERT_TRUE(plat::SalvarRtf(arquivo.string(), doc,
                                    plat::TitulosComOSeguinte(doc, plat::EstilosComNome(doc, {"Titulo", "SubTitulo"}))));
        auto texto = std::async(std::launch::async, [&] { return ConverterParaTexto(arquivo); });
        const auto leiaute = LeiauteEmPdf(arquivo);
        const auto lido = texto.get();
        ASSERT_TRUE(lido && leiaute) << "a conversão falhou";

        std::vector<std::vector<std::string>> esperadas;
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            if (m.BarraDimensionada(*Geo().Barras.Barra(i)))
                for (auto& l : LinhasDaBarra(*Geo().Barras.Barra(i), i))
                    esperadas.push_back(std::move(l));
        ASSERT_EQ(esperadas.size(), 3u * 5u);
        if (cm) {
            // Moments past ten thousand: the numbers a narrow column broke.
            bool grande = false;
            for (const auto& l : esperadas)
                grande = grande || (l[1] == "Sol." && std::max(l[6].size(), l[7].size()) >= 8);
            EXPECT_TRUE(grande);
        }

        // As text: a cell a line, the lines of the table one after another in row order.
        std::vector<std::string> celulas;
        {
            std::istringstream s(*lido);
            for (std::string linha; std::getline(s, linha);) {
                while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' '))
                    linha.pop_back();
                if (!linha.empty()) celulas.push_back(linha);
            }
        }
        std::vector<std::string> tabela;
        for (const auto& l : esperadas)
            for (const std::string& c : l)
                if (c != " ") tabela.push_back(plat::AnsiParaUtf8(c));
        const auto inicio = std::search(celulas.begin(), celulas.end(), tabela.begin(), tabela.end());
        EXPECT_NE(inicio, celulas.end()) << *lido;

        // On paper.
        const auto linhas = LinhasDoPdf(*leiaute);
        const auto cabecalho = std::find_if(linhas.begin(), linhas.end(),
                                            [](const auto& l) { return !l.empty() && l[0] == "Barra"; });
        ASSERT_NE(cabecalho, linhas.end());
        // The headings may wrap beneath their first line; then the bars' lines, one after another.
        auto linha = std::find_if(cabecalho, linhas.end(), [&](const auto& l) { return l.front() == esperadas[0][0]; });
        for (const auto& e : esperadas) {
            ASSERT_NE(linha, linhas.end()) << e[0] << " " << e[1];
            std::vector<std::string> utf8;
            for (const std::string& w : Palavras(e))
                utf8.push_back(plat::AnsiParaUtf8(w));
            EXPECT_EQ(*linha, utf8);
            ++linha;
        }
        ASSERT_NE(linha, linhas.end());
        EXPECT_EQ(linha->front(), "2.") << linha->front();
        const double limite = leiaute->LarguraPagina - 56.7 + 1.0;
        for (const PalavraPdf& p : leiaute->Palavras)
            EXPECT_LE(p.xMax, limite) << p.Texto;
        // The head's and the body's lines in the report's own 8 points, as tall as the
        // section titles' words: a reader that dropped the body style's font would show
        // them half as tall again, in a serif face.
        const auto altura = [&](const char* palavra) {
            for (const PalavraPdf& p : leiaute->Palavras)
                if (p.Texto == palavra) return p.yMax - p.yMin;
            ADD_FAILURE() << palavra << " não está no PDF";
            return 0.0;
        };
        const double titulo = altura("DIMENSIONAMENTO");
        for (const char* palavra : {"Cliente:", "Obra:", "Data:", "Unidades:"})
            EXPECT_NEAR(altura(palavra), titulo, 0.5) << palavra;
    }
}

TEST_F(RelatorioDimensionamento, LinhasDoRelatorioCompletoComSeusValoresNoLibreOfficeEmKgfCm) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    LinhasNoLibreOffice(true);
}

TEST_F(RelatorioDimensionamento, LinhasDoRelatorioCompletoComSeusValoresNoLibreOfficeEmKnM) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    LinhasNoLibreOffice(false);
}

// The sample's W 310 x 52.0 bends in the portal's plane about the bars' local y (Iy = 11,909
// cm⁴): the design checks it so and hands the section back as the model has it, so no section
// changed and the analysis stays valid.
TEST_F(RelatorioDimensionamento, ExemploMantemAOrientacaoDosPerfis) {
    ExemploDimensionado();
    EXPECT_EQ(resultado, 1);
    const double cm4 = ConverterUnidades("", "cm4", "", UnidadeParaTexto(UnidadeComprimentoAtual) + "4", 1.0);
    for (int i = 0; i < Geo().Barras.Count(); ++i) {
        const S_DadosDimensionamento& d = *Geo().Barras.Barra(i)->Dimensionamento;
        EXPECT_STREQ(d.Perfil, "W 310 52.0");
        EXPECT_NEAR(d.Iy, 11909 * cm4, 1e-3 * 11909 * cm4) << i;
        EXPECT_NEAR(d.Iz, 1026 * cm4, 1e-3 * 1026 * cm4) << i;
        EXPECT_FLOAT_EQ(d.Iy, secoes[i][0]) << i;
    }
}

// A 3 m cantilever (cm, kgf) twisted by 5000 kgf·cm at its tip, in two combinations of the same
// state, x 1.4 and x 1.0: the torque is constant along the bar, 7000 in the first combination
// and 5000 in the last. The design report's "Momento X" Sol. is the larger of the two .dmomx
// extremes, the first's, not that of the last combination read.
class RelatorioDimensionamentoTeste : public RelatorioDimensionamento {};

TEST_F(RelatorioDimensionamentoTeste, MomentoXEOMaiorDasCombinacoes) {
    CLinha* b = Barra(0, 0, 0, 300, 0, 0);
    std::snprintf(b->Dimensionamento->Perfil, sizeof b->Dimensionamento->Perfil, "%s", "W 310 52.0");
    Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
    auto* carga = new CCConcentrada(b->NoFinal);
    carga->M[0] = 5000;
    carga->F[2] = -100;
    v->Modelo->Carregamentos.Concentradas.Add(carga);
    Combinacao("C1", {{0, 1.4f, 1.0f}});
    Combinacao("C2", {{0, 1.0f, 1.0f}});
    Analisar();
    CModelo& m = *v->Modelo;
    ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
    Geo().Barras.OrientacaoPerfil = reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
    b->Selecionado = true;
    ASSERT_GE(m.Dimensionar(2), 1);
    ASSERT_TRUE(m.BarraDimensionada(*b));

    float extremos[2] = {};
    for (int c = 0; c < 2; ++c)
        for (float x : Valores(ArquivosAnalise::ExtTorcao + std::to_string(c + 1)))
            if (std::fabs(x) > std::fabs(extremos[c])) extremos[c] = x;
    EXPECT_NEAR(std::fabs(extremos[0]), 7000, 0.5);
    EXPECT_NEAR(std::fabs(extremos[1]), 5000, 0.5);

    std::memset(m.TextoRelatorio + 50, 0, 50);
    m.TextoRelatorio[50] = 1;
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    ASSERT_EQ(m.RelatorioDimensionamento(doc, "", ""), 1);
    const std::string r = doc.TextoPlano();
    const std::size_t sol = r.find("\n1\tSol.\t");
    ASSERT_NE(sol, std::string::npos) << r;
    std::vector<std::string> celulas;
    std::stringstream linha(r.substr(sol + 1, r.find('\n', sol + 1) - sol - 1));
    for (std::string c; std::getline(linha, c, '\t');)
        celulas.push_back(c);
    ASSERT_GT(celulas.size(), 5u) << r;
    EXPECT_EQ(celulas[5], FormatarValor(extremos[0])) << r; // Barra, label, Normal, Cortante Y, Cortante Z, Momento X
}

// A joist across a girder, both pinned at their ends and joined at their middles under a
// load: the design is current until an analysis gives other forces. Designing some of the bars
// again leaves the notice while another designed bar still holds the older forces; a
// re-analysis of an unchanged model keeps the design current, another load does not. The
// report's first line and the message come together.
TEST_F(RelatorioDimensionamentoTeste, AvisoAteTodaBarraDimensionadaTerOsEsforcosAtuais) {
    CLinha* v1 = Barra(-300, 0, 0, 0, 0, 0);
    CLinha* v2 = Barra(0, 0, 0, 300, 0, 0);
    CLinha* t1 = Barra(0, -300, 0, 0, 0, 0);
    CLinha* t2 = Barra(0, 0, 0, 0, 300, 0);
    // The load splits as the beams' Iy: typed apart here, equal once designed.
    v1->Dimensionamento->Iy = v2->Dimensionamento->Iy = 3 * Iy;
    for (CPonto* no : {v1->NoInicial, v2->NoFinal})
        Vincular(no, {1, 1, 1, 1, 0, 0});
    for (CPonto* no : {t1->NoInicial, t2->NoFinal})
        Vincular(no, {1, 1, 1, 0, 1, 0});
    Concentrada(v1->NoFinal, 2, -800, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    CModelo& m = *v->Modelo;
    std::vector<std::string> mensagens;
    m.Mensagem = [&](const std::string& t) { mensagens.push_back(t); };
    ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
    Geo().Barras.OrientacaoPerfil = reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
    const auto dimensionar = [&](std::initializer_list<CLinha*> quais) {
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            Geo().Barras.Barra(i)->Selecionado = false;
        for (CLinha* b : quais)
            b->Selecionado = true;
        ASSERT_GE(m.Dimensionar(2), 1);
    };
    const auto conferir = [&](const char* quando, bool aviso) {
        SCOPED_TRACE(quando);
        mensagens.clear();
        plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
        ASSERT_EQ(m.RelatorioDimensionamento(doc, "", ""), 1);
        EXPECT_EQ(m.DimensionamentoAnteriorAAnalise(), aviso);
        EXPECT_EQ(doc.TextoPlano().rfind(CModelo::AvisoDimensionamentoAnterior, 0) == 0, aviso) << doc.TextoPlano();
        EXPECT_EQ(mensagens, aviso ? std::vector<std::string>{CModelo::AvisoDimensionamentoAnterior}
                                   : std::vector<std::string>{});
    };

    Analisar();
    dimensionar({v1, v2, t1, t2}); // the library gives every bar its profile's section
    conferir("dimensionado", false);
    Analisar();
    conferir("reanalisado com as novas seções", true);
    dimensionar({t1, t2});
    conferir("só a terça dimensionada de novo", true);
    dimensionar({v1, v2});
    conferir("todas dimensionadas de novo", false);
    Analisar();
    conferir("reanalisado sem mudança", false);
    Concentrada(v1->NoFinal, 2, -200, 0);
    Analisar();
    conferir("outra carga", true);
}

// The grouping rules of the material list, in cm: profiles equal up to " TR " and a steel
// that contains the group's form one line; a name that is all truss suffix, a bar not designed
// and a composite beam without results are left out; an analysed composite beam without a
// span weighs nothing rather than a division by zero; concrete bars count in the list but not
// in the report's quantities; only the selected bars when asked; an empty model totals 0.
TEST_F(RelatorioDimensionamento, AgrupamentoDaListaDeMaterial) {
    CLinha* t1 = Barra(0, 0, 0, 200, 0, 0);
    CLinha* t2 = Barra(200, 0, 0, 500, 0, 0);
    CLinha* so = Barra(500, 0, 0, 600, 0, 0);
    CLinha* concreto = Barra(0, 0, 0, 0, 0, 400);
    CLinha* livre = Barra(0, 0, 400, 100, 0, 400);
    CLinha* mista = Barra(100, 0, 400, 300, 0, 400);
    Projetada(t1, "CX 100 TR 1", "A36", 10);
    Projetada(t2, "CX 100 TR 2", "ASTM A36", 99);
    Projetada(so, "TR 30", "A36", 5);
    Projetada(concreto, "W 150 13.0", "A572", 13);
    concreto->Tipo = TIPO_ELEMENTO_CONCRETO;
    std::snprintf(livre->Dimensionamento->Perfil, 48, "%s", "W 200 15.0");
    CVM& vm = v->Modelo->Travamentos.AdicionarVigaMista(1, true);
    mista->IdVigaMista = 1;
    CopiarCampoTexto(vm.Dados->perfil, "VS 300");
    CopiarCampoTexto(vm.Dados->Aco, "A36");
    vm.Dados->pesoT = 120, vm.Dados->pesoC = 20, vm.Dados->Vao = 0, vm.Dados->Analisado = 1;

    const auto F = [](double x) { return FormatarValor(x); };
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    const std::string cabecalho = "\nPerfil\tAço\tL total\tPeso(kgf)\n";
    ASSERT_EQ(v->Modelo->ListaMaterial(doc, "Galpão", false), 1);
    EXPECT_NE(doc.TextoPlano().find("LISTA DE MATERIAL: Galpão\n\nUnidades: kgf-cm\n" + cabecalho + "CX 100\tA36\t" +
                                    F(500) + "\t" + F(50) + "\nW 150 13.0\tA572\t" + F(400) + "\t" + F(52) +
                                    "\nVS 300\tA36\t" + F(200) + "\t0\n\nPeso Total: " + F(102) + " kgf\n"),
              std::string::npos)
        << doc.TextoPlano();

    vm.Dados->Analisado = 0;
    t2->Selecionado = concreto->Selecionado = true;
    ASSERT_EQ(v->Modelo->ListaMaterial(doc, "S", true), 1);
    EXPECT_NE(doc.TextoPlano().find(cabecalho + "CX 100\tASTM A36\t" + F(300) + "\t" + F(297) + "\nW 150 13.0\tA572\t" +
                                    F(400) + "\t" + F(52) + "\n\nPeso Total: " + F(349) + " kgf\n"),
              std::string::npos)
        << doc.TextoPlano();

    // The report's quantities alone (item 18): no design table, the composite sections before the
    // quantities, concrete left out.
    char* itens = v->Modelo->TextoRelatorio + 50;
    std::memset(itens, 0, 50);
    itens[18] = 1;
    ASSERT_EQ(v->Modelo->RelatorioDimensionamento(doc, "", ""), 1);
    const std::string r = doc.TextoPlano();
    EXPECT_EQ(r.find("DIMENSIONAMENTO\n\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\n1. BARRAS VIGA MISTA\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\n3. QUADRO DE QUANTITATIVOS\n\nUnidades: kgf-cm\n\nGrupo\tPeso(kgf)\n1\t" + F(50) +
                     "\n\nPeso Total: " + F(50) + " kgf\n"),
              std::string::npos)
        << r;

    while (Geo().Barras.Count() > 0)
        Geo().Barras.Excluir(0);
    ASSERT_EQ(v->Modelo->ListaMaterial(doc, "", false), 1);
    EXPECT_NE(doc.TextoPlano().find(cabecalho + "\nPeso Total: 0 kgf\n"), std::string::npos) << doc.TextoPlano();
}

} // namespace
