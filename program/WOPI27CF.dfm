inherited frmWOPI27: TfrmWOPI27
  Caption = '设置工单系统参数'
  ClientHeight = 205
  ClientWidth = 342
  inherited PageCtrl: TExtPageControl
    Width = 342
    Height = 155
    inherited Tbs1: TTabSheet
      Caption = '设置工单系统参数'
      object chk01: TFDbCheckBox
        Left = 24
        Top = 22
        Width = 185
        Height = 17
        AutoCaption = False
        Caption = '报废数量记入已完工数量'
        DataField = 'MB001'
        DataSource = dmWOPI27.dsMain
        TabOrder = 0
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
      object chk02: TFDbCheckBox
        Left = 24
        Top = 53
        Width = 181
        Height = 17
        AutoCaption = False
        Caption = '取样数量记入已完工数量'
        DataField = 'MB002'
        DataSource = dmWOPI27.dsMain
        TabOrder = 1
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
      object Memo1: TMemo
        Left = 32
        Top = 104
        Width = 249
        Height = 25
        Lines.Strings = (
          '破坏数量计入已完工数量')
        TabOrder = 2
        Visible = False
      end
      object chkMB002: TFDbCheckBox
        Left = 24
        Top = 77
        Width = 181
        Height = 17
        AutoCaption = False
        Caption = '工单排程显示未发放计划'
        DataField = 'MB011'
        DataSource = dmWOPI27.dsMain
        TabOrder = 3
        ValueChecked = 'Y'
        ValueUnchecked = 'N'
      end
    end
  end
  inherited Status: TStatusBar
    Top = 188
    Width = 342
  end
  inherited Panel1: TPanel
    Top = 155
    Width = 342
    inherited btnOK: TBitBtn
      Left = 32
      Caption = '确认'
    end
    inherited btnCancel: TBitBtn
      Left = 202
    end
  end
end
