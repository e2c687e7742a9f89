// The calculation report: its options form, the builder's numbering and tables, the sections
// written from a small input set and from result files, and LibreOffice reading the report.
#include "ArquivosAnalise.h"
#include "ConjuntoEntrada.h"
#include "ConversorSoffice.h"
#include "OperacoesHost.h"
#include "PastaTemporaria.h"
#include "Texto.h"
#include "Sistema.h"
#include "frm_relatorio.h"
#include "tr_Relatorio.h"

#include "../platform/AplicacaoTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

using namespace segora;
using namespace segora_teste;

namespace {

// The host's side of the option texts: what was written, served back on reading.
struct HostOpcoes {
    std::map<int, std::string> textos;
    std::vector<int> escritas;
    int operator()(int, int codigo, void* buffer) {
        char* b = static_cast<char*>(buffer);
        if (codigo & OP_LEITURA) {
            const auto i = textos.find(codigo & ~OP_LEITURA);
            if (i == textos.end()) return 0;
            std::memset(b, 0, TamanhoTextoModeloHost);
            std::memcpy(b, i->second.data(), std::min<std::size_t>(i->second.size(), TamanhoTextoModeloHost - 1));
            return 1;
        }
        escritas.push_back(codigo);
        textos[codigo] = std::string(b, strnlen(b, TamanhoTextoModeloHost));
        return 1;
    }
};

struct Opcoes {
    char secoes[51] = {};
    char cliente[100] = {}, obra[100] = {}, trabalho[100] = {}, responsavel[100] = {};
    void Ligar(TFrel& f) {
        f.SecoesRelatorio = secoes;
        f.CabecalhoCliente = cliente;
        f.CabecalhoObra = obra;
        f.CabecalhoTrabalho = trabalho;
        f.CabecalhoResponsavel = responsavel;
    }
    void Secoes(const char* s) {
        std::memset(secoes, '1', 50);
        std::memcpy(secoes, s, strnlen(s, 50));
        secoes[50] = '\0';
    }
};

class DestinoMemoria : public DestinoResultados {
public:
    bool Gravar(const std::string&, const std::string&) override { return true; }
};

std::string Floats(const std::vector<float>& v) {
    std::string s(v.size() * 4, '\0');
    std::memcpy(s.data(), v.data(), s.size());
    return s;
}

// The portal frame read by the engine, with state names and the report builder around it.
struct Relatorio {
    FonteMemoria fonte;
    TCalculosDados dados{fonte, [](const std::string&, std::int32_t) {}, [] { return false; }};
    Opcoes op;
    TFrel rel;
    TRelatorioAnalise r{rel, dados, fonte};
    explicit Relatorio(const char* secoes, std::map<std::string, std::string> f = Portico()) {
        f[".nea"] = "Permanente\r\nVento 0°\r\n";
        fonte.Arquivos = std::move(f);
        dados.Limites.Milimetro = 0.001;
        EXPECT_TRUE(dados.LerPri() && dados.AlocarEstruturas() && dados.LerEntrada());
        op.Secoes(secoes);
        op.Ligar(rel);
        r.NomeUnidadeForca = "kN";
        r.NomeUnidadeComprimento = "m";
        r.FormatoNumero = "0.##";
        r.NumNosAnalise = dados.nn;
        r.CargasDistribuidas = [](int estado) -> std::optional<std::vector<CargaDistribuidaRelatorio>> {
            if (estado == 2) return std::vector<CargaDistribuidaRelatorio>{{2, 4, -500, -250, 2}, {3, 1, 7, 7, 8}};
            return std::vector<CargaDistribuidaRelatorio>{};
        };
    }
    std::string Texto() const { return rel.Documento().TextoPlano(); }
    bool Tem(const std::string& t) const { return Texto().find(t) != std::string::npos; }
};

S_Combinacao Combinacao(const char* nome, std::initializer_list<std::pair<int, float>> gamas) {
    S_Combinacao c{};
    DefinirNomeCombinacao(c, nome);
    for (const auto& [s, g] : gamas) {
        c.Ativo[s] = true;
        c.Gama[s] = g;
        c.Psi0[s] = 1;
        c.Psi12[s] = 0.5f;
    }
    return c;
}

} // namespace

TEST(RelatorioBuilder, NumeracaoDosTitulos) {
    AplicacaoDeTeste();
    TFrel f;
    struct Passo {
        char op; // 'T' Titulo, 'S' SubTitulo
        bool l1, l2, l3;
        const char* esperado;
    };
    const Passo passos[] = {
        {'T', true, false, false, "1. "},     {'T', false, true, false, "1.1. "},   {'T', false, false, false, "1.1. "},
        {'S', false, false, true, "1.1.1. "}, {'T', false, true, false, "1.2. "},   {'S', false, false, true, "1.2.2. "},
        {'S', false, true, false, "1.3. "},   {'S', false, false, true, "1.3.1. "}, {'S', false, false, false, "1.3.1. "},
        {'S', true, false, false, "2. "},     {'S', false, false, true, "2.0.1. "},
    };
    for (const auto& p : passos)
        EXPECT_EQ(p.op == 'T' ? f.Titulo(p.l1, p.l2) : f.SubTitulo(p.l1, p.l2, p.l3), p.esperado);

    // A one-column table has no right border in its header; otherwise the last column draws it.
    for (int colunas : {1, 3}) {
        f.CriarTabela(colunas);
        const auto& t = f.TabelaAtual;
        EXPECT_FALSE(t.Em(0, 0).BordaDireita) << colunas;
        EXPECT_TRUE(t.Em(1, colunas - 1).BordaDireita);
        EXPECT_EQ(t.Em(0, colunas - 1).BordaDireita, colunas > 1);
        EXPECT_FALSE(t.Em(0, 0).BordaBase);
        EXPECT_TRUE(t.Em(1, 0).BordaBase && t.Em(1, 0).BordaEsquerda && t.Em(0, 0).BordaTopo);
    }
    f.IniciarRelatorio();
    EXPECT_EQ(f.Titulo(true, false), "1. ");
}

TEST(RelatorioBuilder, FormatarNumero) {
    AplicacaoDeTeste();
    Relatorio rr("");
    const std::pair<double, const char*> casos[] = {{12.5, "12.5"},       {3, "3"},       {0.00123, "1.23E-3"},
                                                    {123456789, "1.23E+8"}, {-5e-9, "0"}, {0.004, "4E-3"},
                                                    {1e-9, "0"},            {-2.345, "-2.35"}};
    for (const auto& [v, t] : casos)
        EXPECT_EQ(rr.r.FormatarNumero(v), t) << v;
}

TEST(RelatorioForm, OpcoesVaoEVoltamDoHost) {
    AplicacaoDeTeste();
    HostOpcoes host;
    Opcoes op;
    TFrel f;
    op.Ligar(f);
    f.HostOperacao = std::ref(host);
    // A short switch text from the host leaves the rest as it was; a line feed ends a header.
    std::memset(op.secoes, '0', 50);
    host.textos[OP_TEXTO_RELATORIO] = "1011";
    host.textos[OP_CABECALHO_CLIENTE] = "Cliente Ltda\nsegunda linha";
    host.textos[OP_CABECALHO_OBRA] = "Galpão";
    f.IniciarRelatorio();
    EXPECT_EQ(std::string(op.secoes, 6), "101100");
    EXPECT_STREQ(op.cliente, "Cliente Ltda");
    EXPECT_STREQ(op.obra, "Galpão");

    f.show(); // loads the options into the controls
    EXPECT_TRUE(f.Caixas[0]->isChecked());
    EXPECT_FALSE(f.Caixas[1]->isChecked());
    EXPECT_EQ(f.ed_cli->text().toStdString(), "Cliente Ltda");
    f.Caixas[12]->setChecked(true);
    f.ed_res->setText(QString(150, QLatin1Char('x')));
    // Closed with the close box: stored and sent like "Continuar >".
    f.close();
    EXPECT_EQ(host.escritas, (std::vector<int>{OP_TEXTO_RELATORIO, OP_CABECALHO_CLIENTE, OP_CABECALHO_OBRA,
                                               OP_CABECALHO_TRABALHO, OP_CABECALHO_RESPONSAVEL}));
    const std::string secoes = host.textos[OP_TEXTO_RELATORIO];
    ASSERT_EQ(secoes.size(), 50u);
    EXPECT_EQ(secoes.substr(0, 16), "1011000000001001");
    EXPECT_EQ(secoes.substr(15), std::string(35, '1'));
    EXPECT_EQ(std::strlen(op.responsavel), 99u);
}

// Which chapters each set of switches writes, on the portal frame (two states, a spring, a
// settlement, a released bar, temperature).
TEST(RelatorioSecoes, CapitulosConformeAsChaves) {
    AplicacaoDeTeste();
    struct Caso {
        const char* secoes;
        std::vector<const char*> tem, naoTem;
    };
    const Caso casos[] = {
        {"000000000000011", {}, {"CARACTERÍSTICAS", "CONDIÇÕES", "VINCULAÇÃO", "AÇÕES"}},
        {"010000000000000",
         {"1. CARACTERÍSTICAS PRINCIPAIS ", "Número de nós\t4", "Conectividades", "Unidades: m\n"},
         {"Coordenada dos nós", "Propriedades", "CONDIÇÕES"}},
        {"001000000000010",
         {"Propriedades das barras", "Descontinuidades", "2\t2\t0\t0\t0\t0\t0\t1", "2\t3\t0\t0\t0\t0\t0\t1",
          "Rigidez Rotacional", "2\t0.5\t1", "2. CONDIÇÕES ESPECIAIS", "Coeficiente de dilatação térmica: 1.2E-5 /°c",
          "Efeito da Temperatura vinculado ao estado: Permanente", "2\t25"},
         {"Coordenada dos nós"}},
        {"000110000000100",
         {"1. VINCULAÇÃO", "1\t1\t1\t1\t1\t1\t1", "4\t1\t1\t1\t0\t0\t0", "Vínculos Elásticos", "3\t1\t5000\t1",
          "Cedimentos", "Unidades: m-rad", "4\t0\t1E-3\t0", "2. AÇÕES NAS BARRAS", "Nome Estado: Vento 0°",
          "2\t-500\t-250\tTrapeizodal\tY Local", "3\t7\t7\tRetangular\tGravidade", "3. AÇÕES NODAIS",
          "3.1. Nome Estado: Permanente", "2\t1000\t0\t0\t0\t0\t0"},
         {"CARACTERÍSTICAS", "Sem nós visíveis."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.secoes);
        Relatorio rr(c.secoes);
        rr.r.RelCaracteristicas();
        rr.r.RelVinculacao();
        rr.r.RelAcoesBarras();
        rr.r.RelAcoesNodais();
        for (const char* t : c.tem)
            EXPECT_TRUE(rr.Tem(t)) << t << "\n" << rr.Texto();
        for (const char* t : c.naoTem)
            EXPECT_FALSE(rr.Tem(t)) << t;
    }
}

// Sections whose data are missing write nothing: loads that cannot be read, a model without
// supports gets its message.
TEST(RelatorioSecoes, DadosAusentesNaoEscrevemNada) {
    AplicacaoDeTeste();
    Relatorio rr("000110111100100");
    rr.r.CargasDistribuidas = nullptr;
    rr.r.RelAcoesBarras();
    rr.r.RelTituloResultados();
    rr.r.RelResultadosCombinacao(Combinacao("C1", {{0, 1.4f}}), 0, ResultadosCombinacao{});
    rr.r.RelEnvoltoria(EnvoltoriaRelatorio{});
    rr.r.RelReacoes({Combinacao("C1", {{0, 1.4f}})}, Matriz<float>{});
    EXPECT_FALSE(rr.Tem("AÇÕES NAS BARRAS"));
    EXPECT_FALSE(rr.Tem("Deslocamentos Nodais"));
    EXPECT_FALSE(rr.Tem("ENVOLTÓRIA"));
    EXPECT_FALSE(rr.Tem("REAÇÕES NODAIS"));
    EXPECT_TRUE(rr.Tem("1.1. C1\n")) << "the combination's title and factors stay";

    auto f = Portico();
    f[".pri"] = Cabecalho(4, 3, 0, 0, 2, 1024, 7, {1, 0}, {0, 1});
    Relatorio sem("000000000000100", f);
    sem.r.RelVinculacao();
    EXPECT_TRUE(sem.Tem("Restrições\n\nSem nós visíveis.\n")) << sem.Texto();
    EXPECT_FALSE(sem.Tem("Cedimentos"));
}

// The composite-beam chapter: each line shows the record after the host recomputed it; no
// deflection gives "---" under L/ft; a beam no bar refers to has an empty list of bars; without
// its switch or without a beam the chapter is not written.
TEST(RelatorioSecoes, VigasMistas) {
    AplicacaoDeTeste();
    std::vector<S_DadosVigaMista> vigas = {DadosVigaMistaNovos(3), DadosVigaMistaNovos(5)};
    vigas[0].Vao = 6, vigas[0].RazaoMomentos = 0.5f, vigas[0].VzSd = 4, vigas[0].Flecha1 = 12, vigas[0].Flecha3 = 8;
    vigas[1].Vao = 4.5f, vigas[1].RazaoMomentos = 1, vigas[1].Flecha1 = 2, vigas[1].Flecha3 = -2;
    std::vector<std::int32_t> calculadas;
    ConsultaVigasMistas host;
    host.Quantidade = [&] { return static_cast<int>(vigas.size()); };
    host.Registro = [&](int i) { return &vigas.at(std::size_t(i)); };
    host.Calcular = [&](std::int32_t id) {
        calculadas.push_back(id);
        for (auto& v : vigas)
            if (v.Id == id) v.MySd = 10.0f * id;
    };
    host.IdBarra = [](int barra) { return barra == 1 ? -1 : 3; };

    Relatorio rr("");
    rr.r.RelVigasMistas(host);
    EXPECT_EQ(calculadas, (std::vector<std::int32_t>{3, 5}));
    for (const char* t : {". VIGAS MISTAS\n", ". Análise das Vigas Mistas\n", "Unidades: kN-m\n",
                          "\nVM/L[m]\tMsd0\tMsd\tVsd\tf1[mm]\tf2[mm]\tft[mm]\tL/ft\n"
                          "VM3/6\t15\t30\t4\t12\t8\t20\t300\n"
                          "VM5/4.5\t50\t50\t0\t2\t-2\t0\t---\n",
                          ". Composição das Vigas Mistas\n", "\nVM\tBarras\nVM3\t1,3\nVM5\t\n"})
        EXPECT_TRUE(rr.Tem(t)) << t << "\n" << rr.Texto();

    Relatorio desligado("11111111111111011");
    desligado.r.RelVigasMistas(host);
    vigas.clear();
    Relatorio semVigas("");
    semVigas.r.RelVigasMistas(host);
    for (const Relatorio* r : {&desligado, &semVigas})
        EXPECT_FALSE(r->Tem("VIGAS MISTAS"));
}

// The results of a combination read from result files in the analysis's layout: every value
// the report prints is the file's value.
TEST(RelatorioSecoes, ResultadosIguaisAosArquivos) {
    AplicacaoDeTeste();
    Relatorio rr("000001110000000");
    const int ndf = 6, nn = 4, ne = 3;
    std::vector<float> sol{float(2 * ndf)}, reac{float(ndf)};
    for (int b = 0; b < ne; ++b)
        for (int k = 0; k < 2 * ndf; ++k)
            sol.push_back(100.0f * (b + 1) + k + 0.25f);
    for (int n = 0; n < nn; ++n)
        for (int k = 0; k < ndf; ++k)
            reac.push_back(-10.0f * (n + 1) - k - 0.5f);
    rr.fonte.Arquivos[std::string(ArquivosAnalise::ExtEsforcos) + "1"] = Floats(sol);
    rr.fonte.Arquivos[std::string(ArquivosAnalise::ExtReacoes) + "1"] = Floats(reac);
    auto res = LerResultadosArquivos(rr.fonte, 0, ndf, nn, ne);
    ASSERT_EQ(res.Esforcos.size(), std::size_t(2 * ndf * ne));
    ASSERT_EQ(res.Reacoes.size(), std::size_t(ndf * nn));
    res.Deslocamentos.assign(ndf * nn, 0.0f);
    res.Deslocamentos[2 * ndf + 1] = 0.0125f; // node 3, Y
    res.Deslocamentos[2 * ndf + 5] = 0.002f;  // node 3, rotation z: shown times 1000

    const auto c = Combinacao("ELU1", {{0, 1.4f}, {1, 1.5f}});
    rr.r.RelTituloResultados();
    rr.r.RelResultadosCombinacao(c, 0, res);
    const auto t = rr.Texto();
    EXPECT_TRUE(rr.Tem("1. RESULTADOS")) << t;
    EXPECT_TRUE(rr.Tem("1.1. ELU1\n"));
    EXPECT_TRUE(rr.Tem("Permanente\t1.4\t1\t0.5\nVento 0°\t1.5\t1\t0.5\n"));
    EXPECT_TRUE(rr.Tem("1.1.1. Deslocamentos Nodais"));
    EXPECT_TRUE(rr.Tem("3\t0\t0.01\t0\t0\t0\t2\n")) ;
    EXPECT_TRUE(rr.Tem("1.1.2. Esforços nos extremos das barras - Eixos Locais"));
    for (int b = 0; b < ne; ++b)
        for (int e = 0; e < 2; ++e) {
            std::string linha = std::to_string(b + 1) + "-PE\t";
            linha += std::to_string(static_cast<int>(rr.dados.Conectividades[std::size_t(b)][e]));
            for (int k = 0; k < ndf; ++k)
                linha += "\t" + rr.r.FormatarNumero(sol[std::size_t(1 + (2 * b + e) * ndf + k)]);
            EXPECT_TRUE(rr.Tem(linha + "\n")) << linha;
        }
    // Reactions: node 1 fixed shows all six; node 4 restrained in translations only; node 3's
    // spring is 1 in every direction but 5000 in Y; node 2 has no support.
    EXPECT_TRUE(rr.Tem("1.1.3. Reações Nodais"));
    EXPECT_TRUE(rr.Tem("1\t-10.5\t-11.5\t-12.5\t-13.5\t-14.5\t-15.5\n")) << t;
    EXPECT_TRUE(rr.Tem("4\t-40.5\t-41.5\t-42.5\t0\t0\t0\n"));
    EXPECT_TRUE(rr.Tem("3\t-30.5\t-31.5\t-32.5\t-33.5\t-34.5\t-35.5\n"));
    EXPECT_FALSE(rr.Tem("\n2\t-20.5"));

    // A damaged or missing result file reads as missing.
    rr.fonte.Arquivos[std::string(ArquivosAnalise::ExtReacoes) + "1"] = Floats({5.0f, 1.0f});
    EXPECT_TRUE(LerResultadosArquivos(rr.fonte, 0, ndf, nn, ne).Reacoes.empty());
    EXPECT_TRUE(LerResultadosArquivos(rr.fonte, 1, ndf, nn, ne).Esforcos.empty());
}

TEST(RelatorioSecoes, EnvoltoriaEReacoesPorCombinacao) {
    AplicacaoDeTeste();
    Relatorio rr("000000011100000");
    const int ndf = 6, nn = 4, ne = 3;
    EnvoltoriaRelatorio e;
    e.DeslocamentosMax.assign(ndf * nn, 0.5f);
    e.DeslocamentosMin.assign(ndf * nn, -0.5f);
    e.EsforcosMax.assign(2 * ndf * ne, 9.0f);
    e.EsforcosMin.assign(2 * ndf * ne, -9.0f);
    e.ReacoesEstados.assign(ndf * nn, std::vector<float>{3.0f, 4.0f});
    rr.r.RelEnvoltoria(e);
    Matriz<float> porCombinacao(ndf * nn, std::vector<float>{7.0f, 8.0f});
    auto gerada = Combinacao("ELU1_NL", {{0, 1}});
    gerada.GeradaSegundaOrdem = true;
    rr.r.RelReacoes({Combinacao("ELU1", {{0, 1.4f}, {1, 1.5f}}), gerada}, porCombinacao);
    EXPECT_TRUE(rr.Tem("1. ENVOLTÓRIA DE MÁXIMOS E MÍNIMOS\n")) << rr.Texto();
    EXPECT_TRUE(rr.Tem("1.1. Deslocamentos nodais"));
    EXPECT_TRUE(rr.Tem("2 Max.\t0.5\t0.5\t0.5\t500\t500\t500\n"));
    EXPECT_TRUE(rr.Tem("1.2. Solicitações nos extremos das barras( Eixos Locais)"));
    EXPECT_TRUE(rr.Tem("3-PE\t3 Min.\t-9\t-9\t-9\t-9\t-9\t-9\n"));
    EXPECT_TRUE(rr.Tem("1.3.2. Nome Estado: Vento 0°\n\nNó\tFx"));
    EXPECT_TRUE(rr.Tem("4\t4\t4\t4\t0\t0\t0\n"));
    EXPECT_TRUE(rr.Tem("2. REAÇÕES NODAIS - Eixos Globais(não ponderadas)\n\nUnidades: kN-m\n"));
    EXPECT_TRUE(rr.Tem("2.1. ELU1 de ações: Permanente + Vento 0°\n"));
    EXPECT_TRUE(rr.Tem("1\t7\t7\t7\t7\t7\t7\n"));
    EXPECT_FALSE(rr.Tem("ELU1_NL")) << "generated copies get no reactions";
    EXPECT_FALSE(rr.Tem("\t8\t8"));
}

// The whole report saved as RTF and read by LibreOffice: headings and values are there.
TEST(RelatorioSecoes, LibreOfficeLeORelatorio) {
    AplicacaoDeTeste();
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    Relatorio rr("111111110000110");
    std::strcpy(rr.op.cliente, "Construções Ação");
    rr.rel.Cabecalho();
    rr.r.RelCaracteristicas();
    rr.r.RelVinculacao();
    rr.r.RelAcoesBarras();
    rr.r.RelAcoesNodais();
    const auto pasta = CriarPastaTemporaria("relatorio_lo");
    const auto arquivo = pasta / "Analise.rtf";
    ASSERT_TRUE(plat::SalvarRtf(arquivo.string(), rr.rel.Documento()));
    const auto texto = ConverterParaTexto(arquivo);
    ASSERT_TRUE(texto) << "a conversão falhou";
    for (const char* esperado :
         {"Quelmar 3D / ANÁLISE", "Cliente: Construções Ação", "1. CARACTERÍSTICAS PRINCIPAIS", "Número de nós",
          "1.2. Coordenada dos nós", "0.7", "2. CONDIÇÕES ESPECIAIS", "3. VINCULAÇÃO", "Vínculos Elásticos", "5000",
          "4. AÇÕES NAS BARRAS", "Trapeizodal", "5. AÇÕES NODAIS", "1000"})
        EXPECT_NE(texto->find(plat::AnsiParaUtf8(esperado)), std::string::npos) << esperado << "\n" << *texto;
    std::filesystem::remove_all(pasta);
}

// The report as the editor saves it for a word processor (the library's ".rvf" read back and
// written as RTF), opened by LibreOffice: a body line of the header and a title keep the report's font and
// sizes (Tahoma, 8 and 10 points), as the program shows them.
TEST(RelatorioSecoes, LibreOfficeMostraAFonteDoCorpo) {
    AplicacaoDeTeste();
    if (!SofficeDisponivel()) GTEST_SKIP() << "soffice não está instalado (pacote libreoffice-writer-nogui)";
    Relatorio rr("1");
    rr.rel.Cabecalho();
    rr.r.RelCaracteristicas();
    const auto pasta = CriarPastaTemporaria("relatorio_fonte");
    ASSERT_TRUE(plat::SalvarRvf((pasta / "Analise.rvf").string(), rr.rel.Documento()));
    const auto lido = plat::CarregarDocumento((pasta / "Analise.rvf").string());
    ASSERT_TRUE(lido);
    const auto arquivo = pasta / "Analise.rtf";
    ASSERT_TRUE(plat::SalvarRtf(arquivo.string(), *lido));
    const auto xml = ConverterPara(arquivo, QStringLiteral("fodt"), ".fodt");
    ASSERT_TRUE(xml) << "a conversão falhou";
    // The text properties LibreOffice gives the span around a text: the span's style, named or
    // automatic, holds them.
    const auto propriedades = [&](const std::string& texto) -> std::string {
        const std::size_t t = xml->find(plat::AnsiParaUtf8(texto));
        if (t == std::string::npos) return "texto ausente";
        const std::size_t span = xml->rfind("<text:span text:style-name=\"", t);
        const std::size_t paragrafo = xml->rfind("<text:p ", t);
        if (span == std::string::npos || (paragrafo != std::string::npos && span < paragrafo))
            return "sem estilo";
        const std::size_t inicio = span + 28;
        const std::string nome = xml->substr(inicio, xml->find('"', inicio) - inicio);
        const std::size_t estilo = xml->find("<style:style style:name=\"" + nome + "\"");
        if (estilo == std::string::npos) return "estilo ausente: " + nome;
        const std::size_t p = xml->find("<style:text-properties", estilo);
        return xml->substr(p, xml->find("/>", p) - p);
    };
    const struct {
        const char* texto;
        const char* tamanho;
    } casos[] = {{"Trabalho: ", "fo:font-size=\"8pt\""},
                 {"CARACTERÍSTICAS PRINCIPAIS", "fo:font-size=\"10pt\""}};
    for (const auto& c : casos) {
        const std::string p = propriedades(c.texto);
        EXPECT_NE(p.find("style:font-name=\"Tahoma\""), std::string::npos) << c.texto << ": " << p;
        EXPECT_NE(p.find(c.tamanho), std::string::npos) << c.texto << ": " << p;
    }
    std::filesystem::remove_all(pasta);
}

// Whole reports of the portal frame, every chapter on and the clock stopped, saved as the
// analysis saves them: byte for byte their reference files, which were written by the builder
// of one object per paragraph. Writing them faster must not change a byte.
// QM_GRAVAR_REFERENCIA=1 rewrites the references (only from a tree whose report is known good).
TEST(RelatorioSecoes, ArquivoSalvoIgualAoDeReferencia) {
    AplicacaoDeTeste();
    struct RelogioParado : plat::Relogio {
        std::int64_t MilissegundosDoDia() override { return 37'815'000; }
        std::int64_t MilissegundosEpoca() override { return 1'781'000'000'000; }
    } relogio;
    const int ndf = 6, nn = 4, ne = 3;
    ResultadosCombinacao res;
    for (int i = 0; i < ndf * nn; ++i) res.Deslocamentos.push_back(0.00125f * float(i) - 0.01f);
    for (int i = 0; i < 2 * ndf * ne; ++i) res.Esforcos.push_back(12.5f * float(i % 7) - 31.0f + 0.001f * float(i));
    for (int i = 0; i < ndf * nn; ++i) res.Reacoes.push_back(-3.75f * float(i) + 2.0f);
    const auto c1 = Combinacao("ELU1", {{0, 1.4f}, {1, 1.5f}});
    const auto c2 = Combinacao("ELS", {{0, 1.0f}});
    std::vector<S_DadosVigaMista> vigas = {DadosVigaMistaNovos(3), DadosVigaMistaNovos(5)};
    vigas[0].Vao = 6, vigas[0].MySd = 30, vigas[0].Flecha1 = 12, vigas[0].Flecha3 = 8;
    ConsultaVigasMistas host;
    host.Quantidade = [&] { return static_cast<int>(vigas.size()); };
    host.Registro = [&](int i) { return &vigas.at(std::size_t(i)); };
    host.IdBarra = [](int barra) { return barra == 1 ? 5 : 3; };
    struct Caso {
        const char* referencia;
        std::function<void(Relatorio&)> montar;
        std::vector<const char*> tem;
    };
    const Caso casos[] = {
        // The linear report: input chapters, two combinations, the envelope with one table of
        // reactions per state, reactions per combination (a run added to a title).
        {"relatorio_portico.rvf",
         [&](Relatorio& rr) {
             rr.r.RelCaracteristicas();
             rr.r.RelVinculacao();
             rr.r.RelAcoesBarras();
             rr.r.RelAcoesNodais();
             rr.r.RelTituloResultados();
             rr.r.RelResultadosCombinacao(c1, 0, res);
             rr.r.RelResultadosCombinacao(c2, 1, res);
             EnvoltoriaRelatorio e;
             e.DeslocamentosMax.assign(ndf * nn, 0.5f);
             e.DeslocamentosMin.assign(ndf * nn, -0.25f);
             e.EsforcosMax.assign(2 * ndf * ne, 9.0f);
             e.EsforcosMin.assign(2 * ndf * ne, -9.125f);
             e.ReacoesEstados.assign(ndf * nn, std::vector<float>{3.0f, 4.5f});
             rr.r.RelEnvoltoria(e);
             rr.r.RelReacoes({c1, c2}, Matriz<float>(ndf * nn, std::vector<float>{7.0f, 8.25f}));
         },
         {"ENVOLTÓRIA", "REAÇÕES NODAIS", "Deslocamentos Nodais", "Cliente: Construções Ação"}},
        // The composite beams (cells of several lines) and the second-order chapters: both passes
        // of two copies, one without results, and a table dropped for its message.
        {"relatorio_portico_2ord.rvf",
         [&](Relatorio& rr) {
             rr.r.RelVigasMistas(host);
             rr.rel.Paragrafo("RESULTADOS ANÁLISE NÃO LINEAR", TX_TITULO, PR_ESQUERDA);
             DestinoMemoria destino;
             for (bool solicitacoes : {true, false}) {
                 rr.r.RelCombinacaoNaoLinear(c1, 0, solicitacoes, res, destino);
                 rr.r.RelCombinacaoNaoLinear(c2, 1, solicitacoes, ResultadosCombinacao{}, destino);
             }
             rr.r.NumNosAnalise = 0;
             rr.r.RelCombinacaoNaoLinear(c2, 1, false, res, destino);
         },
         {"VM3\t1,3\n", "Combinação: ELU1 (Solicitações)", "Combinação: ELS (Deslocamentos)", "Sem dados visíveis."}},
    };
    const auto ler = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // The date and hour are written in the machine's locale and time zone: each run of text
    // (its length, then its bytes) is set to "X" here so that the reference holds on any machine.
    const auto semDataHora = [](std::string s) {
        for (const std::string rotulo : {"Data: ", "Hora: "}) {
            const auto p = s.find(rotulo);
            if (p == std::string::npos || p < 4) continue;
            std::uint32_t n = 0;
            std::memcpy(&n, s.data() + p - 4, 4);
            const std::string x = rotulo + "X";
            const std::uint32_t nx = std::uint32_t(x.size());
            s.replace(p - 4, 4 + n, std::string(reinterpret_cast<const char*>(&nx), 4) + x);
        }
        return s;
    };
    const auto pasta = CriarPastaTemporaria("relatorio_bytes");
    for (const auto& caso : casos)
        // Held until saved, or written to its file from the start as an analysis run does.
        for (const bool noArquivo : {false, true}) {
            SCOPED_TRACE(std::string(caso.referencia) + (noArquivo ? " no arquivo" : " em memória"));
            const auto arquivo = pasta / caso.referencia;
            plat::DefinirRelogio(&relogio);
            Relatorio rr(std::string(50, '1').c_str());
            if (noArquivo) {
                ASSERT_TRUE(rr.rel.Saida.GravarEm(arquivo.string()));
            }
            std::strcpy(rr.op.cliente, "Construções Ação");
            std::strcpy(rr.op.obra, "Galpão 2");
            rr.rel.Cabecalho();
            caso.montar(rr);
            plat::DefinirRelogio(nullptr);
            const std::string texto = noArquivo ? "" : rr.Texto();
            for (const char* t : noArquivo ? std::vector<const char*>{} : caso.tem)
                EXPECT_NE(texto.find(t), std::string::npos) << t;
            ASSERT_TRUE(rr.rel.Saida.Salvar(arquivo.string()));
            EXPECT_TRUE(rr.rel.Saida.Vazio());

            const std::filesystem::path referencia = std::string(QM_TEST_DATA_DIR) + "/segora/" + caso.referencia;
            const std::string obtido = semDataHora(ler(arquivo));
            if (std::getenv("QM_GRAVAR_REFERENCIA")) std::ofstream(referencia, std::ios::binary) << obtido;
            const std::string esperado = ler(referencia);
            ASSERT_FALSE(esperado.empty()) << referencia;
            EXPECT_EQ(obtido.size(), esperado.size());
            EXPECT_TRUE(obtido == esperado)
                << "primeira diferença no byte "
                << std::mismatch(obtido.begin(), obtido.end(), esperado.begin(), esperado.end()).first - obtido.begin();
        }
    std::filesystem::remove_all(pasta);
}
